/*
 * Serves the embedded page files and the command bridge on a loopback HTTP server. Every request
 * first passes a Host check and a secret check, taken from the query or from a cookie. Commands
 * posted to /__zelvaro/invoke run one at a time on a single EventLoop thread, and the HTTP thread
 * waits for their answer. Events from the dispatcher reach the Hub, which queues a copy for every
 * open page; each page's event stream drains its own queue. All shared objects are function
 * statics, so they outlive the detached threads that use them.
 */
#include "ctl/serve.h"

#include <sys/random.h>

#include <httplib.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <iostream>
#include <list>
#include <memory>
#include <mutex>

#include "bridge/dispatcher.h"
#include "bridge/task_pool.h"
#include "ctl/page_shim.h"
#include "diag/probe_script.h"
#include "shell/page_files.h"
#include "shell/startup.h"

namespace zelvaro::ctl {

namespace {

constexpr const char* kCookie = "zelvaro_key";

// Fills 24 bytes from getrandom, retrying short or failed reads until all are set, then writes
// each byte as two lowercase hex digits. For example, 0xA7 becomes "a7", giving 48 characters in
// all.
std::string random_secret() {
  unsigned char bytes[24];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

// Different lengths return false at once. Otherwise the XOR of every byte pair is ORed together,
// so the loop does not stop at the first differing byte.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Splits the Cookie header on ';', drops leading spaces and returns the value of the first "name="
// part. For example, "a=1; zelvaro_key=abc" gives "abc". The '=' check keeps "zelvaro_keyx=1" from
// matching, and an absent cookie gives an empty string.
std::string cookie_value(const std::string& header, std::string_view name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    std::size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string_view part(header.data() + pos, end - pos);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (part.starts_with(name) && part.size() > name.size() && part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
    pos = end + 1;
  }
  return {};
}

// The page's event channel: each open page holds one queue.
class Hub final : public EventSink {
 public:
  // One page's pending messages: broadcast fills the queue and that page's event-stream provider
  // drains it.
  struct Client {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> messages;
  };

  std::shared_ptr<Client> join() {
    auto client = std::make_shared<Client>();
    std::lock_guard lock(mutex_);
    clients_.push_back(client);
    return client;
  }

  void leave(const std::shared_ptr<Client>& client) {
    std::lock_guard lock(mutex_);
    clients_.remove(client);
  }

  // The hub mutex is held for the whole loop, so join and leave cannot change the list
  // mid-broadcast. The returned client count tells HttpShell whether any page received a reload.
  std::size_t broadcast(const std::string& text) {
    std::lock_guard lock(mutex_);
    for (auto& client : clients_) {
      {
        std::lock_guard client_lock(client->mutex);
        client->messages.push_back(text);
      }
      client->ready.notify_one();
    }
    return clients_.size();
  }

  void emit(std::string_view event, const json& payload) override {
    json message = json::object();
    message["event"] = std::string(event);
    message["payload"] = payload;
    broadcast(to_json_text(message));
  }

 private:
  std::mutex mutex_;
  std::list<std::shared_ptr<Client>> clients_;
};

class HttpShell final : public ShellServices {
 public:
  explicit HttpShell(Hub& hub) : hub_(hub) {}
  // Reports success only when at least one page has an open event stream to receive the reload
  // message.
  bool reload_main_window() override { return hub_.broadcast(R"({"reload":true})") > 0; }
  void show_message(std::string_view title, std::string_view text, MessageKind) override {
    std::cerr << "[" << title << "] " << text << std::endl;
  }
  std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }

 private:
  Hub& hub_;
};

// Runs the event-loop commands one at a time, as the desktop's main thread does.
class EventLoop {
 public:
  // A single detached thread runs posted tasks one at a time in posting order. Capturing this is
  // sound only because the one instance is a function static in serve.
  EventLoop() {
    std::thread([this] {
      for (;;) {
        std::function<void()> task;
        {
          std::unique_lock lock(mutex_);
          ready_.wait(lock, [&] { return !tasks_.empty(); });
          task = std::move(tasks_.front());
          tasks_.pop_front();
        }
        task();
      }
    }).detach();
  }
  void post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

// Puts both scripts in one script element right after the first "<head>"; 6 is that tag's length.
// A page without "<head>" gets the scripts prepended, so the bridge exists before the page's own
// scripts run.
std::string with_bridge(std::string_view html) {
  std::string scripts = std::string("<script>") + kHttpBridgeScript + "\n" + kProbeScript + "</script>";
  std::string page(html);
  auto head = page.find("<head>");
  if (head == std::string::npos) return scripts + page;
  page.insert(head + 6, scripts);
  return page;
}

}  // namespace

int serve(std::uint16_t requested_port) {
  // These are statics because the route lambdas capture nothing and use them by name, and the pool
  // and loop threads keep running for the life of the process.
  static Hub hub;
  static HttpShell shell(hub);
  static PageFlags flags;
  static TaskPool pool;
  static CommandTable table = build_command_table();
  static Context context{hub, shell, flags};
  static Dispatcher dispatcher(table, context, pool);
  static EventLoop loop;

  httplib::Server server;
  server.set_payload_max_length(kMaxCallBytes);
  // Port 0 binds any free loopback port. Otherwise the exact port is bound, and failure maps to
  // -1.
  int port = requested_port == 0 ? server.bind_to_any_port("127.0.0.1")
                                 : (server.bind_to_port("127.0.0.1", requested_port) ? requested_port : -1);
  if (port <= 0) {
    std::cerr << "zelvaroctl serve: 127.0.0.1 portini band qilib bo'lmadi" << std::endl;
    return 1;
  }
  const std::string secret = random_secret();
  const std::string expected_host = "127.0.0.1:" + std::to_string(port);

  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("Host") != expected_host) {
      res.status = 403;
      res.set_content("begona Host sarlavhasi", "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    }
    std::string given = req.get_param_value("key");
    if (given.empty()) given = cookie_value(req.get_header_value("Cookie"), kCookie);
    if (!same_secret(given, secret)) {
      res.status = 403;
      res.set_content("kalit noto'g'ri yoki yo'q", "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    }
    // A GET that carried the key in its query gets the cookie set and a 303 redirect to the same
    // path, dropping the query.
    if (req.has_param("key") && req.method == "GET") {
      // First visit: keep the secret in a cookie and show the address without it.
      res.set_header("Set-Cookie", std::string(kCookie) + "=" + secret +
                                       "; HttpOnly; SameSite=Strict; Path=/");
      res.set_redirect(req.path, 303);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The body is copied into the event-loop task, and the HTTP thread blocks on the future until
  // the dispatcher's callback stores the serialised answer.
  server.Post("/__zelvaro/invoke", [](const httplib::Request& req, httplib::Response& res) {
    auto answer = std::make_shared<std::promise<std::string>>();
    auto done = answer->get_future();
    std::string body = req.body;
    loop.post([body = std::move(body), answer] {
      dispatcher.dispatch_text(body, [answer](const CommandResult& result) {
        answer->set_value(to_json_text(answer_json(result)));
      });
    });
    res.set_content(done.get(), "application/json; charset=utf-8");
  });

  server.Get("/__zelvaro/events", [](const httplib::Request&, httplib::Response& res) {
    auto client = hub.join();
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider(
        "text/event-stream",
        [client](std::size_t, httplib::DataSink& sink) {
          std::unique_lock lock(client->mutex);
          client->ready.wait_for(lock, std::chrono::seconds(10), [&] { return !client->messages.empty(); });
          std::string chunk;
          if (client->messages.empty()) chunk = ": ping\n\n";
          while (!client->messages.empty()) {
            chunk += "data: " + client->messages.front() + "\n\n";
            client->messages.pop_front();
          }
          // Unlocked before writing, so a slow socket does not block broadcast on this client's
          // mutex.
          lock.unlock();
          return sink.is_writable() && sink.write(chunk.data(), chunk.size());
        },
        [client](bool) { hub.leave(client); });
  });

  // Every other GET is served from the embedded files, and unknown paths get 404. Only .html files
  // have the bridge injected; other files are sent byte for byte.
  server.Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
    const PageFile* file = resolve_page_request(embedded_page_files(), req.path);
    if (file == nullptr) {
      res.status = 404;
      return;
    }
    res.set_header("Cache-Control", "no-cache");
    if (file->path.ends_with(".html")) {
      res.set_content(with_bridge(file->data), std::string(file->content_type).c_str());
    } else {
      res.set_content(file->data.data(), file->data.size(), std::string(file->content_type).c_str());
    }
  });

  // Startup work and the page watchdog begin before the address is printed.
  run_startup_before_window(context);
  start_page_watchdog(context);

  // The address with its key is the first line on standard output; listen_after_bind then blocks
  // for the life of the server.
  std::cout << "http://" << expected_host << "/?key=" << secret << std::endl;
  server.listen_after_bind();
  return 0;
}

}  // namespace zelvaro::ctl
