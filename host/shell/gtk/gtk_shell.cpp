/*
 * Implements the GTK desktop shell: a top-level window holding one WebKit view that serves the
 * embedded page under a private custom scheme, keeps navigation inside that origin and bridges
 * page calls to the dispatcher. A call arrives as a script message from the bridge world and goes
 * to the dispatcher. Its reply is posted back to the main loop, where deliver evaluates it into
 * the bridge world, and emit follows the same path for events. Impl holds the window, view and
 * dispatcher pointers that all the signal handlers share. build_main_window must run on the main
 * thread before the other methods have anything to act on.
 */
#include "shell/gtk/gtk_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>
#include <thread>

#include "diag/log.h"
#include "diag/page_diag.h"
#include "diag/probe_script.h"
#include "platform/env.h"
#include "platform/process.h"
#include "shell/app_dirs.h"
#include "shell/gtk/bridge_scripts.h"
#include "shell/identity.h"
#include "shell/page_files.h"

namespace zelvaro::gtk {

namespace {

constexpr const char* kScheme = "zelvaro";
constexpr const char* kOrigin = "zelvaro://app";
constexpr const char* kStartUri = "zelvaro://app/";

// Set by the constructor. reload_main_window and show_message compare against it to decide whether
// to run directly or post to the main loop.
std::thread::id g_main_thread;

bool is_private_origin(const char* uri) {
  if (uri == nullptr) return false;
  std::string_view u(uri);
  std::string_view origin(kOrigin);
  return u.starts_with(origin) && (u.size() == origin.size() || u[origin.size()] == '/' ||
                                   u[origin.size()] == '?' || u[origin.size()] == '#');
}

// Only http, https and mailto addresses are ever handed to the system browser.
bool is_external_link(const char* uri) {
  if (uri == nullptr) return false;
  std::string_view u(uri);
  return u.starts_with("http://") || u.starts_with("https://") || u.starts_with("mailto:");
}

// Runs the task once and frees the heap copy that post created. Returning G_SOURCE_REMOVE keeps
// the idle source from repeating.
gboolean run_posted(gpointer data) {
  auto* task = static_cast<std::function<void()>*>(data);
  (*task)();
  delete task;
  return G_SOURCE_REMOVE;
}

// Evaluates `__zelvaroDeliver(kind, text)` in the bridge world; text travels as a JS
// string literal.
void deliver(WebKitWebView* view, const char* kind, const std::string& text) {
  if (view == nullptr) return;
  // Both arguments go through JSON encoding, so quotes and newlines in the text arrive as a valid
  // string literal. The && guard makes the call a no-op where the bridge script did not install
  // the function.
  std::string script = "window.__zelvaroDeliver && window.__zelvaroDeliver(" +
                       to_json_text(json(kind)) + ", " + to_json_text(json(text)) + ");";
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      kBridgeWorld, nullptr, nullptr, nullptr, nullptr);
}

void add_page_scripts(WebKitUserContentManager* content) {
  WebKitUserScript* isolated = webkit_user_script_new_for_world(
      kIsolatedBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, isolated);
  webkit_user_script_unref(isolated);
  // The probe script is appended to the page-world bridge, so both load as one user script at
  // document start.
  std::string page_scripts = std::string(kPageBridgeScript) + "\n" + kProbeScript;
  WebKitUserScript* page = webkit_user_script_new(
      page_scripts.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, page);
  webkit_user_script_unref(page);
}

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::error:
      return GTK_MESSAGE_ERROR;
    case MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

// Shared state for the static signal handlers, which receive it as their user data.
struct GtkShell::Impl {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  Dispatcher* dispatcher = nullptr;

  // Blocks in a nested main loop until the dialog closes. Returns true only for OK or Yes, so
  // closing the dialog counts as a refusal.
  bool run_dialog(std::string_view title, std::string_view text, GtkMessageType type,
                  GtkButtonsType buttons) {
    // Passing the text as the argument of "%s" keeps any percent signs in it from being read as
    // format directives.
    GtkWidget* dialog = gtk_message_dialog_new(window ? GTK_WINDOW(window) : nullptr,
                                               GTK_DIALOG_MODAL, type, buttons, "%s",
                                               std::string(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES;
  }

  // Serves the private scheme from the embedded files. Other hosts of the scheme and unresolved
  // paths both finish with a not-found error.
  static void on_request(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (!is_private_origin(uri)) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const PageFile* file =
        resolve_page_request(embedded_page_files(), webkit_uri_scheme_request_get_path(request));
    if (file == nullptr) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    // The stream reads the embedded bytes in place with no destroy function, which relies on the
    // file data living as long as the program.
    GInputStream* stream = g_memory_input_stream_new_from_data(
        file->data.data(), static_cast<gssize>(file->data.size()), nullptr);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(file->data.size()));
    std::string type(file->content_type);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // no-cache makes the web view revalidate each file instead of reusing a cached copy.
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
  }

  // Only strings that parse as a JSON object with an id are dispatched. Anything else is dropped
  // without a reply, since there is no id to answer to.
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer data) {
    auto* self = static_cast<Impl*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (self->dispatcher == nullptr || !jsc_value_is_string(value)) return;
    char* raw = jsc_value_to_string(value);
    std::string text = raw ? raw : "";
    g_free(raw);
    json call = json::parse(text, nullptr, false);
    if (call.is_discarded() || !call.is_object() || !call.contains("id")) return;
    json id = call["id"];
    WebKitWebView* view = self->view;
    // The extra reference keeps the view alive until the posted reply has been delivered, on
    // whichever thread the dispatcher completes. The matching unref is in the posted task.
    g_object_ref(view);
    self->dispatcher->dispatch_text(text, [view, id](const CommandResult& result) {
      json answer = answer_json(result);
      // The call's id is copied back unchanged, so the page's pending map can find the waiting
      // promise.
      answer["id"] = id;
      std::string reply = to_json_text(answer);
      // The result callback may run on a worker thread, so the JavaScript evaluation is posted to
      // the main loop.
      GtkShell::post([view, reply] {
        deliver(view, "reply", reply);
        g_object_unref(view);
      });
    });
  }

  // Responses are left to the default handler. New-window requests are allowed here so that the
  // create signal sees them.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // Handled by "create", which hands the address to the system browser.
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    if (is_private_origin(uri)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // The window never leaves the private origin: links go to the system browser.
    if (webkit_navigation_action_is_user_gesture(action) && is_external_link(uri)) {
      self->open_external(uri);
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (is_external_link(uri)) self->open_external(uri);
    // Returning null means no new web view is ever created.
    return nullptr;
  }

  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::string message = webkit_script_dialog_get_message(dialog);
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        self->run_dialog(kDisplayName, message, GTK_MESSAGE_INFO, GTK_BUTTONS_OK);
        return TRUE;
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(
            dialog, self->run_dialog(kDisplayName, message, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL));
        return TRUE;
      // Prompts and other dialog kinds keep WebKit's default behaviour.
      default:
        return FALSE;
    }
  }

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    const char* uri = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_STARTED) log_page_load(false, uri ? uri : "");
    if (event == WEBKIT_LOAD_FINISHED) log_page_load(true, uri ? uri : "");
  }

  // If GTK cannot show the address, xdg-open is started detached as a fallback.
  void open_external(const char* uri) {
    GError* error = nullptr;
    if (!gtk_show_uri_on_window(window ? GTK_WINDOW(window) : nullptr, uri, GDK_CURRENT_TIME, &error)) {
      if (error) g_error_free(error);
      spawn_detached("xdg-open", {uri});
    }
  }
};

GtkShell::GtkShell() : impl_(std::make_unique<Impl>()) { g_main_thread = std::this_thread::get_id(); }

GtkShell::~GtkShell() = default;

void GtkShell::post(std::function<void()> task) {
  // The task is moved to the heap because the idle source carries only a raw pointer; run_posted
  // deletes it. g_idle_add_full may be called from any thread.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(task)), nullptr);
}

std::expected<void, std::string> GtkShell::build_main_window(Dispatcher& dispatcher) {
  impl_->dispatcher = &dispatcher;

  WebKitWebsiteDataManager* data_manager = nullptr;
  // Without a data directory the context falls back to WebKit's default storage instead of
  // failing.
  if (auto dir = app_data_dir()) {
    std::string base = (*dir / "webview").string();
    std::string cache = (*dir / "webview-cache").string();
    data_manager = webkit_website_data_manager_new("base-data-directory", base.c_str(),
                                                   "base-cache-directory", cache.c_str(), nullptr);
  }
  WebKitWebContext* context = data_manager
                                  ? webkit_web_context_new_with_website_data_manager(data_manager)
                                  : webkit_web_context_new();
  // The context holds its own reference, so the local one is dropped.
  if (data_manager) g_object_unref(data_manager);
  webkit_web_context_register_uri_scheme(context, kScheme, Impl::on_request, impl_.get(), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Registering the scheme as secure and CORS-enabled lets the page act as a secure origin and
  // fetch from its own scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Tests of the page watchdog need a page that never gives a sign of life.
  const bool silent_page = env_var("ZELVARO_TEST_SILENT_PAGE").has_value();
  if (!silent_page) add_page_scripts(content);
  g_signal_connect(content, (std::string("script-message-received::") + kMessageHandler).c_str(),
                   G_CALLBACK(Impl::on_script_message), impl_.get());
  // The handler is registered in the bridge world only, so only scripts in that world can post to
  // it.
  if (!webkit_user_content_manager_register_script_message_handler_in_world(content, kMessageHandler,
                                                                              kBridgeWorld)) {
    return std::unexpected(std::string("buyruq ko'prigi o'rnatilmadi"));
  }

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  // The view now holds the content manager and the context.
  g_object_unref(content);
  g_object_unref(context);
  impl_->view = view;

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  g_signal_connect(view, "decide-policy", G_CALLBACK(Impl::on_decide_policy), impl_.get());
  g_signal_connect(view, "create", G_CALLBACK(Impl::on_create), impl_.get());
  g_signal_connect(view, "script-dialog", G_CALLBACK(Impl::on_script_dialog), impl_.get());
  g_signal_connect(view, "load-changed", G_CALLBACK(Impl::on_load_changed), impl_.get());

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  impl_->window = window;
  gtk_window_set_title(GTK_WINDOW(window), kDisplayName);
  gtk_window_set_icon_name(GTK_WINDOW(window), kAppId);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  GdkGeometry hints{};
  hints.min_width = 1024;
  hints.min_height = 720;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Closing the window ends gtk_main, and with it the program.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(view, kStartUri);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  return {};
}

void GtkShell::present_main_window() {
  if (impl_->window == nullptr) return;
  gtk_window_deiconify(GTK_WINDOW(impl_->window));
  gtk_widget_show(impl_->window);
  gtk_window_present(GTK_WINDOW(impl_->window));
}

// Blocks the caller until the reload has been requested on the main thread. Returns false if the
// window was never built.
bool GtkShell::reload_main_window() {
  std::promise<bool> done;
  auto result = done.get_future();
  // done lives on this stack frame, and result.get() below does not return until the task has set
  // it.
  auto task = [this, &done] {
    if (impl_->view == nullptr) {
      done.set_value(false);
      return;
    }
    static constexpr char script[] = "location.reload()";
    webkit_web_view_evaluate_javascript(impl_->view, script, -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
    done.set_value(true);
  };
  // On the main thread the task runs inline, because posting it and then waiting would block the
  // very loop that must run it.
  if (std::this_thread::get_id() == g_main_thread) {
    task();
  } else {
    post(task);
  }
  return result.get();
}

void GtkShell::show_message(std::string_view title, std::string_view text, MessageKind kind) {
  if (std::this_thread::get_id() == g_main_thread) {
    impl_->run_dialog(title, text, message_type(kind), GTK_BUTTONS_OK);
    return;
  }
  // From another thread the dialog runs on the main loop while this thread waits, so the captured
  // title and text stay valid.
  std::promise<void> closed;
  auto done = closed.get_future();
  post([&] {
    impl_->run_dialog(title, text, message_type(kind), GTK_BUTTONS_OK);
    closed.set_value();
  });
  done.wait();
}

// Returns nullopt when the chooser is cancelled or yields no local filename.
std::optional<std::string> GtkShell::pick_folder(std::string_view title) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      std::string(title).c_str(), impl_->window ? GTK_WINDOW(impl_->window) : nullptr,
      GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), FALSE);
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    if (char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
      chosen = name;
      g_free(name);
    }
  }
  g_object_unref(chooser);
  return chosen;
}

void GtkShell::emit(std::string_view event, const json& payload) {
  json message = json::object();
  message["event"] = std::string(event);
  message["payload"] = payload;
  std::string text = to_json_text(message);
  // Serialising here and posting only the text lets emit be called from any thread. The view is
  // read on the main thread.
  post([this, text] { deliver(impl_->view, "event", text); });
}

}  // namespace zelvaro::gtk
