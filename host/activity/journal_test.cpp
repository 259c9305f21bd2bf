/*
 * Tests the activity journal: the strict line parser and string decoder, project_file_name against
 * shared vectors, and list_activity, which gathers journal records from the local activity folder
 * and from each machine folder under the projects root's `_activity` directory. The JournalFolders
 * fixture names this computer, points the settings file at a temporary projects root and creates
 * both folders. Each test then writes journal files and compares the records that list_activity
 * returns. Together the tests fix which files count, which lines are skipped, how repeats are
 * dropped, the byte-wise newest-first stable order and where a limit cuts.
 */
#include "activity/journal.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "activity/activity_test_support.h"
#include "activity/journal_line.h"
#include "test_support.h"

namespace zelvaro::activity {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

TEST(ProjectFileName, SharedVectors) {
  json rows = testing::read_vectors("project-file-names.json");
  ASSERT_FALSE(rows.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto got = project_file_name(rows[i]["input"].get<std::string>());
    if (rows[i]["expected"].is_null()) {
      EXPECT_FALSE(got.has_value()) << "row " << i << ": " << rows[i].dump();
    } else {
      EXPECT_EQ(got.value_or("<none>"), rows[i]["expected"].get<std::string>()) << "row " << i << ": " << rows[i].dump();
    }
  }
}

// The line reader against the general JSON grammar: lines that are not JSON, or not one
// object, must be refused exactly where a conforming parser refuses them.
TEST(JournalLine, AgreesWithAConformingParserOnValidity) {
  // The three required keys are always present, so only the value under "extra" decides whether a
  // line is accepted.
  const std::string head = R"({"ts":"1","project":"p","title":"t")";
  const std::string values[] = {
      "1", "-0", "0.5", "1e3", "1E+3", "-1.5e-7", "01", "1.", ".5", "+1", "1e", "-", "--1", "0x1",
      "true", "tru", "nul", "null", "falsey", "[]", "[1,]", "[,1]", "[1 2]", "{}", R"({"a":})", R"({"a" 1})",
      R"({1:2})", R"({"a":1,})", R"("\u00e9")", R"("\uD83D\uDE00")", R"("\uD83D")", R"("\uDE00")",
      R"("\uD83Dx")", R"("\x")", R"("\u12G4")", "\"a\tb\"", R"("a\/b")", "\"\x7f\"", "[[[[[]]]]]",
      R"({"a":[{"b":[true,false,null]}]})", "\"\xc3\xa9\"", "NaN", "Infinity",
      // UTF-8 inside strings: runs of two-byte characters, three and four bytes, and what is
      // not UTF-8 (a stray byte, an overlong form, a surrogate, above U+10FFFF, cut short).
      "\"\xd1\x81\xd0\xb5\xd1\x80 x\"", "\"\xe2\x82\xac\xf0\x9f\x98\x80\"", "\"\xff\"", "\"a\x80\"", "\"\xc0\xaf\"",
      "\"\xc1\xbf\"", "\"\xe0\x80\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"",
      "\"\xe2\x82\"", "\"\xd1\"", "\"\xd1\x81\xd1\"", "[\"\xd1\x81\", \"\xe2\x28\xa1\"]", "{\"\xc3\xa9\":1}", "{\"\xc3\":1}"};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // "extra" is not a listed key, so any JSON value is allowed there, and the parser must agree
    // with json::accept on every row, including the rows with bad UTF-8 inside strings or keys.
    std::string line = head + ",\"extra\":" + values[i] + "}";
    RawEntry entry;
    EXPECT_EQ(parse_entry_line(line, entry), json::accept(line)) << "row " << i << ": " << line;
  }
}

// Rows cover the required keys, null allowed only for "machine", wrong value types, repeated
// listed keys, an escaped key, leading and trailing blanks, text after the object, and input that
// is not a closed object.
TEST(JournalLine, EntryRules) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {
      {R"({"ts":"1","project":"p","title":"t"})", true},
      {R"({"ts":"1","project":"p","title":"t","summary":"s","kind":"k","status":"x","machine":"m"})", true},
      {R"({"ts":"1","project":"p","title":"t","machine":null})", true},
      {R"({"ts":"1","project":"p","title":"t","other":null,"more":{"ts":5}})", true},
      {R"( {"ts":"1","project":"p","title":"t"} )", true},
      {R"({"ts":"1","project":"p"})", false},
      {R"({"ts":"1","project":"p","title":"t","summary":null})", false},
      {R"({"ts":"1","project":"p","title":"t","kind":null})", false},
      {R"({"ts":1,"project":"p","title":"t"})", false},
      {R"({"ts":"1","ts":"2","project":"p","title":"t"})", false},
      {R"({"ts":"1","project":"p","title":"t","machine":"a","machine":"b"})", false},
      {R"({"ts":"1","project":"p","title":"t","machine":5})", false},
      {R"({"ts":"1","project":"p","title":"t","t\u0073":"2"})", false},
      {R"({"ts":"1","project":"p","title":"t"} x)", false},
      {R"({"ts":"1","project":"p","title":"t"}{})", false},
      {R"(["ts","1"])", false},
      {R"("text")", false},
      {R"({"ts":"1","project":"p","title":"t")", false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RawEntry entry;
    EXPECT_EQ(parse_entry_line(cases[i].line, entry), cases[i].ok) << "row " << i << ": " << cases[i].line;
  }
}

TEST(JournalLine, DecodesEscapes) {
  RawEntry entry;
  // entry.text keeps the raw bodies between the quotes; decode_json_string turns each escape,
  // including a surrogate pair, into its UTF-8 bytes.
  ASSERT_TRUE(parse_entry_line(R"({"ts":"1","project":"a\/b","title":"x\u00e9\uD83D\uDE00\n\"q\"\\"})", entry));
  EXPECT_EQ(decode_json_string(entry.text[RawEntry::project]), "a/b");
  EXPECT_EQ(decode_json_string(entry.text[RawEntry::title]), "x\xc3\xa9\xf0\x9f\x98\x80\n\"q\"\\");
}

// A projects root, an application-data directory and this computer named "HOST-A".
class JournalFolders : public ::testing::Test {
 protected:
  // COMPUTERNAME fixes this machine's identity as "HOST-A", and settings.json points list_activity
  // at root_. Files must be written after this and before each list_activity call.
  void SetUp() override {
    env_.set("COMPUTERNAME", "HOST-A");
    root_ = data_.root() / "projects";
    fs::create_directories(root_ / "_activity");
    write_file(data_.app_dir() / "settings.json", json{{"projects_root", root_.string()}}.dump());
    local_ = data_.app_dir() / "activity";
    fs::create_directories(local_);
  }
  // Pieces are pasted in unescaped, so callers can inject escapes or raw bytes; `extra` must begin
  // with a comma.
  static std::string line(const std::string& ts, const std::string& project, const std::string& title,
                          const std::string& extra = "") {
    return R"({"ts":")" + ts + R"(","project":")" + project + R"(","title":")" + title + "\"" + extra + "}";
  }
  fs::path machine(const std::string& name) { return root_ / "_activity" / name; }
  // Flattens each record to "machine ts title" for compact comparisons.
  static std::vector<std::string> summary(const json& records) {
    std::vector<std::string> out;
    for (const auto& r : records) {
      out.push_back(r["machine"].get<std::string>() + " " + r["ts"].get<std::string>() + " " +
                    r["title"].get<std::string>());
    }
    return out;
  }

  testing::ScopedAppData data_;
  testing::EnvOverrides env_;
  fs::path root_, local_;
};

// Missing summary, kind and status default to "", "task" and "done". The line's own "machine" is
// replaced by the folder it came from, which for the local folder is "HOST-A". The unknown key "x"
// is dropped. to_json_text keeps the seven keys in a fixed order.
TEST_F(JournalFolders, RecordsHaveSevenKeysWithDefaultsAndTheSourceAsMachine) {
  write_file(local_ / "p.jsonl", line("2024-01-01", "p", "bare") + "\n" +
                                     line("2024-01-02", "p", "full", R"(,"summary":"s\nt","kind":"fix","status":"wip","machine":"ELSEWHERE","x":[1])") + "\r\n");
  json got = list_activity(std::nullopt, std::nullopt);
  json expected = json::parse(R"([
    {"ts":"2024-01-02","project":"p","title":"full","summary":"s\nt","kind":"fix","status":"wip","machine":"HOST-A"},
    {"ts":"2024-01-01","project":"p","title":"bare","summary":"","kind":"task","status":"done","machine":"HOST-A"}])");
  EXPECT_EQ(got, expected);
  EXPECT_EQ(to_json_text(got[1]),
            R"({"ts":"2024-01-01","project":"p","title":"bare","summary":"","kind":"task","status":"done","machine":"HOST-A"})");
}

// The machine folder named like this computer is not read, because the local folder stands for it.
// "host-a" differs only in case and is read as another machine. Files directly under `_activity`,
// and files one level deeper than a machine folder, are ignored. A repeat inside one machine is
// dropped, but the same line under HOST-B survives.
TEST_F(JournalFolders, SourcesDuplicatesAndOrder) {
  const std::string a = line("2024-05-01T10:00:00.000Z", "p", "same");
  write_file(local_ / "p.jsonl", a + "\n" + a + "\n" + line("2024-05-01T09:00:00.000Z", "p", "tie") + "\n");
  write_file(machine("HOST-B") / "p.jsonl", a + "\n" + line("2024-05-01T09:00:00.000Z", "p", "tie-b") + "\n");
  write_file(machine("HOST-A") / "p.jsonl", line("2030", "p", "own copy, never read") + "\n");
  write_file(machine("host-a") / "p.jsonl", line("2024-05-01T09:00:00.000Z", "p", "case differs") + "\n");
  write_file(root_ / "_activity" / "stray.jsonl", line("2031", "p", "not in a machine directory") + "\n");
  write_file(machine("HOST-B") / "deeper" / "p.jsonl", line("2032", "p", "too deep") + "\n");

  auto got = summary(list_activity(std::nullopt, std::nullopt));
  // Equal `ts`: local first, then the machine directories in listing order.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "HOST-A 2024-05-01T10:00:00.000Z same");
  EXPECT_EQ(got[1], "HOST-B 2024-05-01T10:00:00.000Z same");
  EXPECT_EQ(got[2], "HOST-A 2024-05-01T09:00:00.000Z tie");
  // The two ties from separate machine folders follow the file system's listing order, so they are
  // compared as a sorted set.
  std::vector<std::string> rest(got.begin() + 3, got.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"HOST-B 2024-05-01T09:00:00.000Z tie-b",
                                            "host-a 2024-05-01T09:00:00.000Z case differs"}));
}

// With byte-wise order, the stamp whose first byte is above 0x7F sorts first, "ba" beats its
// prefix "b", and "B" sorts below "b". The second "b 1" is a repeat and is dropped, and "b 1"
// stays ahead of "b 5" because it was read first.
TEST_F(JournalFolders, SortIsByteWiseDescendingAndStable) {
  write_file(local_ / "p.jsonl", line("b", "p", "1") + "\n" + line("ba", "p", "2") + "\n" + line("B", "p", "3") + "\n" +
                                     line("\xc3\xa9", "p", "4") + "\n" + line("b", "p", "5") + "\n" +
                                     line("b", "p", "1") + "\n");
  EXPECT_EQ(summary(list_activity(std::nullopt, std::nullopt)),
            (std::vector<std::string>{"HOST-A \xc3\xa9 4", "HOST-A ba 2", "HOST-A b 1", "HOST-A b 5", "HOST-A B 3"}));
}

TEST_F(JournalFolders, MalformedLinesAreSkippedAndTheRestRead) {
  // The following lines are skipped: blank lines, trailing text, a missing title, a null summary
  // and a repeated key. Trailing blanks and CR are trimmed. The "nbsp" line, wrapped in non-ASCII
  // bytes, is still read. The final line has no newline and is still read.
  write_file(local_ / "p.jsonl",
             line("1", "p", "ok-1") + "\n\n   \n" + line("2", "p", "trailing") + " x\n" + R"({"ts":"3","project":"p"})" +
                 "\n" + line("4", "p", "null summary", R"(,"summary":null)") + "\n" + R"({"ts":"5","ts":"5","project":"p","title":"t"})" +
                 "\n" + line("6", "p", "ok-6") + " \t\r\n" + "\xc2\xa0" + line("7", "p", "nbsp") + "\xe2\x80\x83\n" +
                 line("8", "p", "half written"));
  EXPECT_EQ(summary(list_activity(std::nullopt, std::nullopt)),
            (std::vector<std::string>{"HOST-A 8 half written", "HOST-A 7 nbsp", "HOST-A 6 ok-6", "HOST-A 1 ok-1"}));
}

TEST_F(JournalFolders, Limit) {
  write_file(local_ / "p.jsonl", line("1", "p", "a") + "\n" + line("2", "p", "b") + "\n" + line("3", "p", "c") + "\n");
  struct Case {
    std::optional<std::uint64_t> limit;
    std::size_t size;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1000, 3}, {std::nullopt, 3}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    json got = list_activity(std::nullopt, cases[i].limit);
    EXPECT_EQ(got.size(), cases[i].size) << "row " << i;
    if (!got.empty()) {
      EXPECT_EQ(got[0]["ts"], "3") << "row " << i;
    }
  }
}

// Only these files are read: regular, non-hidden files directly in the folder whose name ends in
// lower-case ".jsonl". A folder named like a journal, a link, a file with a non-UTF-8 line and a
// binary file are all skipped.
TEST_F(JournalFolders, WhichFilesAreJournals) {
  write_file(local_ / "a.jsonl", line("1", "a", "read") + "\n");
  write_file(local_ / "a-b.jsonl", line("2", "a/b", "read a-b") + "\n");
  write_file(local_ / ".hidden.jsonl", line("3", "h", "hidden") + "\n");
  write_file(local_ / "x.JSONL", line("4", "x", "upper case") + "\n");
  write_file(local_ / "notes.txt", line("5", "n", "notes") + "\n");
  write_file(local_ / "old.jsonl" / "inner.jsonl", line("6", "o", "in a directory") + "\n");
  write_file(local_ / "sub" / "a.jsonl", line("7", "a", "sub-directory") + "\n");
  write_file(data_.root() / "elsewhere.jsonl", line("8", "a", "through a link") + "\n");
  fs::create_symlink(data_.root() / "elsewhere.jsonl", local_ / "link.jsonl");
  write_file(local_ / "bad-utf8.jsonl", line("9", "a", "x") + "\n" + "\xff\xfe\n");
  write_file(local_ / "binary.jsonl", std::string("\0\0\x01{", 4));

  EXPECT_EQ(summary(list_activity(std::nullopt, std::nullopt)),
            (std::vector<std::string>{"HOST-A 2 read a-b", "HOST-A 1 read"}));
  // A project is trimmed and mapped through project_file_name ("a/b" reads a-b.jsonl); a blank or
  // absent project reads every journal; "link" and "old" name the link and the folder, and so give
  // nothing.
  struct Case {
    std::optional<std::string> project;
    std::vector<std::string> titles;
  } cases[] = {
      {"a/b", {"read a-b"}},
      {" a ", {"read"}},
      {"", {"read a-b", "read"}},
      {"  \t", {"read a-b", "read"}},
      {std::nullopt, {"read a-b", "read"}},
      {"link", {}},
      {"old", {}},
      {"missing", {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> titles;
    for (const auto& r : list_activity(cases[i].project, std::nullopt)) titles.push_back(r["title"]);
    EXPECT_EQ(titles, cases[i].titles) << "row " << i;
  }
}

TEST_F(JournalFolders, ProjectFilterReadsEveryMachine) {
  write_file(local_ / "My-App.jsonl", line("1", "My App", "here") + "\n");
  write_file(machine("HOST-B") / "My-App.jsonl", line("2", "My App", "there") + "\n");
  write_file(machine("HOST-B") / "other.jsonl", line("3", "other", "not this one") + "\n");
  // The trimmed project picks My-App.jsonl in every machine folder, while HOST-B's other journal
  // is left unread.
  EXPECT_EQ(summary(list_activity("  My App ", std::nullopt)),
            (std::vector<std::string>{"HOST-B 2 there", "HOST-A 1 here"}));
}

// Missing folders, and an empty projects_root, give an empty array rather than an error.
TEST_F(JournalFolders, MissingFoldersGiveAnEmptyList) {
  fs::remove_all(local_);
  fs::remove_all(root_ / "_activity");
  EXPECT_EQ(list_activity(std::nullopt, std::nullopt), json::array());
  write_file(data_.app_dir() / "settings.json", R"({"projects_root":""})");
  EXPECT_EQ(list_activity(std::nullopt, std::nullopt), json::array());
}

TEST_F(JournalFolders, LongLinesAndManyEqualStamps) {
  // Lines are not cut at any small buffer size: the 6 MiB summary comes back whole. Titles
  // t0..t999 each occur twice, so 1000 distinct lines plus the big line give 1001 records, with
  // the first copies kept in reading order.
  std::string big(6 * 1024 * 1024, 'x');
  std::string text = line("9", "p", "big", R"(,"summary":")" + big + "\"") + "\n";
  for (int i = 0; i < 2000; ++i) text += line("5", "p", "t" + std::to_string(i % 1000)) + "\n";
  write_file(local_ / "p.jsonl", text);
  json got = list_activity(std::nullopt, std::nullopt);
  ASSERT_EQ(got.size(), 1001u);
  EXPECT_EQ(got[0]["summary"].get<std::string>().size(), big.size());
  EXPECT_EQ(got[1]["title"], "t0");
  EXPECT_EQ(got[1000]["title"], "t999");
}

// The local "9 x" repeat is dropped before the limit counts, so a limit of 2 reaches HOST-B. The
// "5" ties keep reading order: local tie-1 and tie-2, then HOST-B. Only 7 distinct records exist,
// so limits 7 and 8 agree.
TEST_F(JournalFolders, LimitCutsAfterDuplicatesAndKeepsTiesInReadingOrder) {
  write_file(local_ / "p.jsonl", line("9", "p", "x") + "\n" + line("9", "p", "x") + "\n" + line("5", "p", "tie-1") + "\n" +
                                     line("8", "p", "y") + "\n" + line("5", "p", "tie-2") + "\n" + line("7", "p", "z") + "\n");
  write_file(machine("HOST-B") / "p.jsonl", line("5", "p", "tie-b") + "\n" + line("9", "p", "x") + "\n");
  struct Case {
    std::uint64_t limit;
    std::vector<std::string> expected;
  } cases[] = {
      {1, {"HOST-A 9 x"}},
      {2, {"HOST-A 9 x", "HOST-B 9 x"}},
      {4, {"HOST-A 9 x", "HOST-B 9 x", "HOST-A 8 y", "HOST-A 7 z"}},
      {5, {"HOST-A 9 x", "HOST-B 9 x", "HOST-A 8 y", "HOST-A 7 z", "HOST-A 5 tie-1"}},
      {6, {"HOST-A 9 x", "HOST-B 9 x", "HOST-A 8 y", "HOST-A 7 z", "HOST-A 5 tie-1", "HOST-A 5 tie-2"}},
      {7, {"HOST-A 9 x", "HOST-B 9 x", "HOST-A 8 y", "HOST-A 7 z", "HOST-A 5 tie-1", "HOST-A 5 tie-2", "HOST-B 5 tie-b"}},
      {8, {"HOST-A 9 x", "HOST-B 9 x", "HOST-A 8 y", "HOST-A 7 z", "HOST-A 5 tie-1", "HOST-A 5 tie-2", "HOST-B 5 tie-b"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(summary(list_activity(std::nullopt, cases[i].limit)), cases[i].expected) << "row " << i;
  }
}

// Many newest lines that begin like the hook's own but do not parse, or repeat one another,
// must not push the readable older ones out of a limited answer.
TEST_F(JournalFolders, NewestLinesThatFailOrRepeatDoNotCrowdOutOlderOnes) {
  // The 300 unreadable and 300 repeated newest lines must not use up the limit, so a limit of 3
  // still reaches the lines of old.jsonl.
  write_file(local_ / "old.jsonl", line("1", "p", "a") + "\n" + line("2", "p", "b") + "\n" + line("3", "p", "c") + "\n");
  std::string newest;
  for (int i = 0; i < 300; ++i) newest += line("9", "p", "bad-" + std::to_string(i), R"(,"summary":null)") + "\n";
  for (int i = 0; i < 300; ++i) newest += line("8", "p", "again") + "\n";
  write_file(local_ / "new.jsonl", newest);
  struct Case {
    std::optional<std::uint64_t> limit;
    std::vector<std::string> expected;
  } cases[] = {
      {1, {"HOST-A 8 again"}},
      {3, {"HOST-A 8 again", "HOST-A 3 c", "HOST-A 2 b"}},
      {std::nullopt, {"HOST-A 8 again", "HOST-A 3 c", "HOST-A 2 b", "HOST-A 1 a"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(summary(list_activity(std::nullopt, cases[i].limit)), cases[i].expected) << "row " << i;
  }
}

TEST_F(JournalFolders, BytesThatAreNotUtf8InsideALineSkipTheWholeFile) {
  write_file(local_ / "good.jsonl", line("1", "p", "kept") + "\n");
  // The newest line comes first and parses on its own; the file is still refused.
  write_file(local_ / "in-title.jsonl", line("9", "p", "newest") + "\n" + line("2", "p", "bad \xc0\xaf here") + "\n");
  write_file(local_ / "in-extra.jsonl",
             line("8", "p", "newer") + "\n" + line("3", "p", "t", ",\"x\":[\"\xed\xa0\x80\"]") + "\n");
  // The result is the same with a limit of 1 and with no limit, so the whole file is refused even
  // when the limit would be met before the bad line.
  for (std::optional<std::uint64_t> limit : {std::optional<std::uint64_t>(1), std::optional<std::uint64_t>()}) {
    EXPECT_EQ(summary(list_activity(std::nullopt, limit)), (std::vector<std::string>{"HOST-A 1 kept"}));
  }
}

// The reader against the rule spelled out the slow way: every readable line in reading order,
// the first of each key kept, a stable sort newest first, then the limit. The data has few
// distinct `ts` values, so most cuts fall inside a run of equal ones, with duplicates within a
// file, across the files of one machine and across machines, lines written in other forms
// (keys in another order, escapes, blanks) and lines that do not parse.
TEST_F(JournalFolders, AgreesWithTheSlowRuleAtEveryLimit) {
  struct Expected {
    std::string machine, ts, project, title, summary;
  };
  const std::vector<std::pair<fs::path, std::string>> dirs = {
      {local_, "HOST-A"}, {machine("HOST-B"), "HOST-B"}, {machine("HOST-C"), "HOST-C"}};
  // The stamps include a prefix pair and a case pair, so that byte-wise order is exercised, and
  // their few distinct values make long runs of equal stamps.
  const std::string stamps[] = {"2024-05-01T10:00:00.000Z", "2024-05-01T10:00:00.000Z1", "2024-05-01T09:59:59.999Z",
                                "2024-05-01T10:00:00.000", "b", "B"};
  // A fixed seed keeps the generated files, and any failure, reproducible.
  std::mt19937 rng(7);
  std::map<fs::path, std::vector<Expected>> readable;  // by file
  for (const auto& [dir, label] : dirs) {
    for (const char* name : {"p.jsonl", "q.jsonl", "r.jsonl"}) {
      std::string text;
      std::vector<Expected>& lines = readable[dir / name];
      for (int i = 0; i < 40; ++i) {
        Expected e{label, stamps[rng() % std::size(stamps)], rng() % 2 ? "p" : "q", "t" + std::to_string(rng() % 3),
                   "s" + std::to_string(rng() % 4)};
        std::string ts_text = e.ts;
        if (e.ts[0] == '2' && rng() % 4 == 0) ts_text = "\\u0032" + e.ts.substr(1);
        // Case 0 reorders the keys and case 1 adds leading blanks and CRLF. Case 2 writes a line
        // the parser refuses, and `continue` keeps it out of the expected list. Values 3 to 5
        // write the plain form.
        switch (rng() % 6) {
          case 0:
            text += R"({"title":")" + e.title + R"(","summary":")" + e.summary + R"(","ts":")" + ts_text +
                    R"(","project":")" + e.project + "\"}\n";
            break;
          case 1:
            text += " \t" + line(ts_text, e.project, e.title, R"(,"summary":")" + e.summary + "\"") + "\r\n";
            break;
          case 2:  // not readable
            text += line(ts_text, e.project, e.title, rng() % 2 ? R"(,"summary":null)" : R"(,"ts":"x")") + "\n";
            continue;
          default:
            text += line(ts_text, e.project, e.title, R"(,"summary":")" + e.summary + "\"") + "\n";
            break;
        }
        lines.push_back(e);
      }
      write_file(dir / name, text);
    }
  }
  // Reading order: the local directory, then the machine directories, each listed as the
  // file system returns it.
  std::vector<Expected> all;
  std::vector<fs::path> order = {local_};
  // No folder named HOST-A exists under `_activity`, so every listed entry is a machine folder
  // read in the same order the reader meets it.
  for (const auto& entry : fs::directory_iterator(root_ / "_activity")) order.push_back(entry.path());
  for (const auto& dir : order) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const auto& lines = readable[entry.path()];
      all.insert(all.end(), lines.begin(), lines.end());
    }
  }
  std::vector<Expected> unique;
  std::set<std::string> seen;
  for (const auto& e : all) {
    // The key leaves out summary, so a later line that differs only in summary is a repeat, and
    // the first summary is the one expected.
    if (seen.insert(e.machine + "|" + e.ts + "|" + e.project + "|" + e.title).second) unique.push_back(e);
  }
  std::stable_sort(unique.begin(), unique.end(), [](const Expected& a, const Expected& b) { return a.ts > b.ts; });
  ASSERT_GT(unique.size(), 40u);

  for (std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{9}, std::size_t{17},
                            std::size_t{30}, unique.size() - 1, unique.size(), unique.size() + 1}) {
    json got = list_activity(std::nullopt, limit);
    const std::size_t n = std::min(limit, unique.size());
    ASSERT_EQ(got.size(), n) << "limit " << limit;
    for (std::size_t i = 0; i < n; ++i) {
      const Expected& e = unique[i];
      json want = {{"ts", e.ts}, {"project", e.project}, {"title", e.title}, {"summary", e.summary},
                   {"kind", "task"}, {"status", "done"}, {"machine", e.machine}};
      ASSERT_EQ(got[i], want) << "limit " << limit << ", record " << i;
    }
  }
  // No limit must return exactly what a limit equal to the total returns.
  EXPECT_EQ(list_activity(std::nullopt, std::nullopt), list_activity(std::nullopt, unique.size()));
}

}  // namespace
}  // namespace zelvaro::activity
