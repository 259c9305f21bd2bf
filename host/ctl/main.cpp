// zelvaroctl: the host's commands without a window.
//   zelvaroctl invoke COMMAND [JSON-ARGS]
//   zelvaroctl serve [--port N]
#include <cstdio>
#include <cstring>
#include <future>
#include <iostream>
#include <mutex>
#include <string>

#include "bridge/dispatcher.h"
#include "bridge/task_pool.h"
#include "ctl/serve.h"

using namespace zelvaro;

namespace {

// Prints both command forms to standard error and returns exit status 2, the status every argument
// error in main also returns.
int usage() {
  std::cerr << "foydalanish:\n"
               "  zelvaroctl invoke BUYRUQ [JSON-ARGUMENTLAR]\n"
               "  zelvaroctl serve [--port N]\n";
  return 2;
}

std::mutex g_stdout;

// The mutex keeps event lines from the sink and the final answer line whole when they come from
// different threads; each line is flushed at once.
void print_line(const std::string& line) {
  std::lock_guard lock(g_stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Writes each event as one compact JSON line of the form {"event":...,"payload":...} on standard
// output.
class PrintingSink final : public EventSink {
 public:
  void emit(std::string_view event, const json& payload) override {
    json line = json::object();
    line["event"] = std::string(event);
    line["payload"] = payload;
    print_line(to_json_text(line));
  }
};

// No window exists here: a reload always reports failure, messages go to standard error, and the
// folder picker always returns nothing.
class HeadlessShell final : public ShellServices {
 public:
  bool reload_main_window() override { return false; }
  void show_message(std::string_view title, std::string_view text, MessageKind) override {
    std::cerr << "[" << title << "] " << text << std::endl;
  }
  std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }
};

// Arguments default to an empty object; parsing is done without exceptions, so bad JSON is
// reported and returns 2. A full dispatcher is built with one worker thread, and the promise turns
// the asynchronous answer callback into a blocking wait.
int invoke(const std::string& command, const char* args_text) {
  json args = json::object();
  if (args_text != nullptr) {
    args = json::parse(args_text, nullptr, false);
    if (args.is_discarded()) {
      std::cerr << "zelvaroctl: JSON-ARGUMENTLAR to'g'ri JSON emas\n";
      return 2;
    }
  }
  PrintingSink sink;
  HeadlessShell shell;
  PageFlags flags;
  TaskPool pool(1);
  CommandTable table = build_command_table();
  Context context{sink, shell, flags};
  Dispatcher dispatcher(table, context, pool);
  std::promise<std::string> answer;
  auto done = answer.get_future();
  dispatcher.dispatch(command, args, [&answer](const CommandResult& result) {
    answer.set_value(to_json_text(answer_json(result)));
  });
  print_line(done.get());
  // std::_Exit skips stdio cleanup, so every open stream is flushed first.
  std::fflush(nullptr);
  std::_Exit(0);  // a task may still hold pool threads; nothing is left to wait for
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string verb = argv[1];
  if (verb == "invoke") {
    // invoke takes a command and at most one JSON argument text, so argc must be 3 or 4.
    if (argc < 3 || argc > 4) return usage();
    return invoke(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  if (verb == "serve") {
    long port = 0;
    // Only "serve" or "serve --port N" is accepted. The end-pointer check rejects trailing text,
    // so "80x" fails, and port 0 is passed on unchanged.
    if (argc == 4 && std::strcmp(argv[2], "--port") == 0) {
      char* end = nullptr;
      port = std::strtol(argv[3], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return usage();
    } else if (argc != 2) {
      return usage();
    }
    return ctl::serve(static_cast<std::uint16_t>(port));
  }
  return usage();
}
