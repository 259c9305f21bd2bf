#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridge/context.h"
#include "bridge/dispatcher.h"

namespace zelvaro::gtk {

// The desktop front door: the GTK main window with its web view, the native dialogs and
// the event channel to the page. Created and used on the GTK main thread; emit(),
// reload_main_window(), show_message() and post() may be called from any thread.
class GtkShell final : public ShellServices, public EventSink {
 public:
  GtkShell();
  ~GtkShell() override;

  // Builds the main window on the embedded page. Fails with a description.
  std::expected<void, std::string> build_main_window(Dispatcher& dispatcher);

  // Un-minimises, shows and focuses the main window when it exists.
  void present_main_window();

  static void post(std::function<void()> task);

  bool reload_main_window() override;
  void show_message(std::string_view title, std::string_view text, MessageKind kind) override;
  std::optional<std::string> pick_folder(std::string_view title) override;
  void emit(std::string_view event, const json& payload) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zelvaro::gtk
