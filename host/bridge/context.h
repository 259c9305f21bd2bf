#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.h"

namespace zelvaro {

// Delivers host events to every listening page. Any thread; never blocks on the page.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view event, const json& payload) = 0;
};

enum class MessageKind { info, warning, error };

// What a front door offers the core: the main window and the native dialogs.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // Any thread. Reloads the page of the window labelled "main"; false when there is none.
  virtual bool reload_main_window() = 0;
  // Any thread. Shows a message box and returns once the user has closed it.
  virtual void show_message(std::string_view title, std::string_view text, MessageKind kind) = 0;
  // Event-loop thread. The chosen folder, or nothing when the user cancels.
  virtual std::optional<std::string> pick_folder(std::string_view title) = 0;
};

// Set once by the page's first signs of life; never reset. Shared by the event loop and
// the page watchdog.
struct PageFlags {
  std::atomic<bool> init_seen{false};
  std::atomic<bool> page_alive{false};
  bool any_signal() const { return init_seen.load() || page_alive.load(); }
};

// Everything a command body or a background thread may reach. Owned by the front door
// for the life of the process.
struct Context {
  EventSink& events;
  ShellServices& shell;
  PageFlags& page_flags;
};

}  // namespace zelvaro
