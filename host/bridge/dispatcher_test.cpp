/*
 * Tests the dispatcher with a small command table and stub sink and shell. Each call waits on a
 * promise that the reply fulfils. A pool thread's reply is therefore awaited like one given before
 * dispatch returns, and a reply that never came would block the test.
 */
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <future>

namespace zelvaro {
namespace {

// Stubs that ignore events and turn down every shell request; no sample command uses them.
struct NullSink final : EventSink {
  void emit(std::string_view, const json&) override {}
};
struct NullShell final : ShellServices {
  bool reload_main_window() override { return false; }
  void show_message(std::string_view, std::string_view, MessageKind) override {}
  std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }
};

// Covers a required string, an optional string with an optional count, two required strings, a
// task-pool command and a command that throws.
CommandTable sample_table() {
  CommandTable table;
  table.add({"set_projects_root", {{"root", ArgType::string, true}}, RunsOn::event_loop,
             [](const CommandArgs& a, Context&) -> CommandResult { return json(*a.text("root")); }});
  table.add({"list_activity",
             {{"project", ArgType::string, false}, {"limit", ArgType::non_negative_integer, false}},
             RunsOn::event_loop, [](const CommandArgs& a, Context&) -> CommandResult {
               json out = json::object();
               out["project"] = a.text("project") ? json(*a.text("project")) : json(nullptr);
               out["limit"] = a.count("limit") ? json(*a.count("limit")) : json(nullptr);
               return out;
             }});
  table.add({"report_page_alive",
             {{"stage", ArgType::string, true}, {"detail", ArgType::string, true}},
             RunsOn::event_loop, [](const CommandArgs&, Context&) -> CommandResult { return json(nullptr); }});
  table.add({"run_scan", {}, RunsOn::task_pool,
             [](const CommandArgs&, Context&) -> CommandResult { return json("pool"); }});
  table.add({"throws", {}, RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult { throw std::runtime_error("boom"); }});
  return table;
}

class DispatcherTest : public ::testing::Test {
 protected:
  CommandResult call(std::string_view name, const json& args) {
    std::promise<CommandResult> p;
    auto f = p.get_future();
    // The promise lives in this frame and f.get() returns only after the reply has run, so
    // capturing by reference is sound.
    dispatcher.dispatch(name, args, [&p](const CommandResult& r) { p.set_value(r); });
    return f.get();
  }
  CommandResult call_text(std::string_view text) {
    std::promise<CommandResult> p;
    auto f = p.get_future();
    dispatcher.dispatch_text(text, [&p](const CommandResult& r) { p.set_value(r); });
    return f.get();
  }
  NullSink sink;
  NullShell shell;
  PageFlags flags;
  Context context{sink, shell, flags};
  TaskPool pool{2};
  // Declared before the dispatcher, which keeps references to the table, context and pool, so all
  // three exist when it is built.
  CommandTable table = sample_table();
  Dispatcher dispatcher{table, context, pool};
};

TEST_F(DispatcherTest, BridgeErrorsNameTheCommandAndKey) {
  struct Case {
    std::string name;
    json args;
    std::string error;
  } cases[] = {
      {"set_projects_root", json::object(), "set_projects_root: majburiy 'root' argumenti berilmagan"},
      {"set_projects_root", {{"root", 5}}, "set_projects_root: 'root' argumenti matn (string) bo'lishi kerak"},
      {"report_page_alive", {{"stage", "init"}}, "report_page_alive: majburiy 'detail' argumenti berilmagan"},
      {"list_activity", {{"limit", -1}}, "list_activity: 'limit' argumenti manfiy bo'lmagan butun son bo'lishi kerak"},
      {"list_activity", {{"limit", 1.5}}, "list_activity: 'limit' argumenti manfiy bo'lmagan butun son bo'lishi kerak"},
      {"list_activity", {{"project", false}}, "list_activity: 'project' argumenti matn (string) bo'lishi kerak"},
      {"list_activity", json::array({1}), "list_activity: argumentlar JSON obyekt bo'lishi kerak"},
      {"Read_Projects", json::object(), "noma'lum buyruq: Read_Projects"},
      {"Run_scan", json::object(), "noma'lum buyruq: Run_scan"},
      {"throws", json::object(), "throws bajarilmadi: boom"},
  };
  // The rows cover missing required keys, wrong types including -1 and 1.5 for a count, and a
  // non-object argument value. They also cover case-exact name lookup and an exception turned into
  // text.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto result = call(cases[i].name, cases[i].args);
    ASSERT_FALSE(result) << "row " << i;
    EXPECT_EQ(result.error(), cases[i].error) << "row " << i;
  }
}

TEST_F(DispatcherTest, OptionalArgumentsMayBeAbsentOrNull) {
  // Absent and null optional keys both come back missing, and the undeclared "extra" key is
  // dropped.
  EXPECT_EQ(*call("list_activity", {{"limit", 40}}), (json{{"project", nullptr}, {"limit", 40}}));
  EXPECT_EQ(*call("list_activity", {{"project", nullptr}, {"limit", nullptr}}),
            (json{{"project", nullptr}, {"limit", nullptr}}));
  EXPECT_EQ(*call("list_activity", {{"project", "a"}, {"extra", 1}}),
            (json{{"project", "a"}, {"limit", nullptr}}));
  EXPECT_EQ(*call("set_projects_root", {{"root", "/x"}}), json("/x"));
}

TEST_F(DispatcherTest, TaskPoolCommandsAnswerFromTheirTask) {
  // This reply comes from a pool thread, and the future carries it back.
  EXPECT_EQ(*call("run_scan", json::object()), json("pool"));
}

TEST_F(DispatcherTest, MalformedCalls) {
  // "" and "nope" fail to parse, "[]" is not an object, and the last two lack a string "command".
  for (std::string text : {"", "nope", "[]", R"({"args":{}})", R"({"command":7})"}) {
    auto r = call_text(text);
    ASSERT_FALSE(r) << text;
    EXPECT_TRUE(r.error().starts_with("buzilgan so'rov")) << text;
  }
  // One byte past kMaxCallBytes is refused on size alone.
  EXPECT_EQ(call_text(std::string(kMaxCallBytes + 1, ' ')).error(), "so'rov juda katta");
  // A raw 0xff byte in a JSON string makes the parse fail, so the call counts as malformed.
  EXPECT_FALSE(call_text("{\"command\":\"set_projects_root\",\"args\":{\"root\":\"\xff\"}}"));
  EXPECT_EQ(*call_text(R"({"command":"set_projects_root","args":{"root":"/ok"}})"), json("/ok"));
}

TEST(AnswerJson, Shape) {
  // The answer keeps "ok" before "value" or "error"; invalid UTF-8 in a string is written out as
  // U+FFFD.
  EXPECT_EQ(to_json_text(answer_json(json(nullptr))), R"({"ok":true,"value":null})");
  EXPECT_EQ(to_json_text(answer_json(std::unexpected(std::string("x")))), R"({"ok":false,"error":"x"})");
  EXPECT_EQ(to_json_text(json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace zelvaro
