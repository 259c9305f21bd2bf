/*
 * Checks parse_progress_line and scan_error_detail against inline tables, checks
 * scan_progress_json against an exact JSON text, and checks parse_progress_line again against a
 * shared JSON file of cases. A failure message names the row index, so a failing case can be found
 * in its table.
 */
#include "scan/scanner_output.h"

#include <gtest/gtest.h>
#include "test_support.h"

namespace zelvaro {
namespace {

// Accepted rows cover blanks and "+" around the numbers, leading zeros, the 32-bit maximum, runs
// of check marks and Unicode spaces. Refused rows cover overflow by one, signs, non-digits, a
// missing slash or bracket, and text before the bracket.
TEST(ProgressLine, Table) {
  struct Case {
    std::string line;
    std::optional<ScanProgress> progress;
  } cases[] = {
      {"[12/148] ✓ web-shop 2.1s", ScanProgress{12, 148, "web-shop"}},
      {"  [3 / 40]", ScanProgress{3, 40, ""}},
      {"[1/2]web", ScanProgress{1, 2, "web"}},
      {"[+7/+9] api", ScanProgress{7, 9, "api"}},
      {"[0/0]", ScanProgress{0, 0, ""}},
      {"[4294967295/4294967295] big", ScanProgress{4294967295u, 4294967295u, "big"}},
      {"[9/3] x", ScanProgress{9, 3, "x"}},  // not checked against total
      {"[007/010] lead", ScanProgress{7, 10, "lead"}},
      {"[1/2] ✓✓ twice", ScanProgress{1, 2, "twice"}},
      {"[1/2] ✓ ✓ spaced", ScanProgress{1, 2, "✓"}},  // marks only before the first blank
      {"[1/2] ✓", ScanProgress{1, 2, ""}},
      {"[1/2] \u00A0✓\u3000loyiha\u2003keyin", ScanProgress{1, 2, "loyiha"}},
      {"\u2003[\u00A05\u00A0/\u20036\u3000] x", ScanProgress{5, 6, "x"}},
      {"[1/2/3] x", std::nullopt},  // "2/3" is not a number
      {"[1/2] a]b", ScanProgress{1, 2, "a]b"}},
      {"[1/2] name\tmore", ScanProgress{1, 2, "name"}},
      {"[1/2] proj\r", ScanProgress{1, 2, "proj"}},  // a stray carriage return is white space
      {"[4294967296/5] x", std::nullopt},
      {"[1/4294967296] x", std::nullopt},
      {"[-1/5] x", std::nullopt},
      {"[a/5] x", std::nullopt},
      {"[1/5b] x", std::nullopt},
      {"[+/5] x", std::nullopt},
      {"[++1/5] x", std::nullopt},
      {"[1 2/5] x", std::nullopt},
      {"[/5] x", std::nullopt},
      {"[1/] x", std::nullopt},
      {"[15] x", std::nullopt},
      {"[1/5 x", std::nullopt},  // no closing bracket
      {"x [1/5] y", std::nullopt},
      {"", std::nullopt},
      {"Skanlanmoqda…", std::nullopt},
      {"[١/٥] x", std::nullopt},  // only ASCII digits
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto got = parse_progress_line(cases[i].line);
    // ASSERT ends the test when presence differs, so the member checks below never read an empty
    // optional.
    ASSERT_EQ(got.has_value(), cases[i].progress.has_value()) << "row " << i;
    if (!got) continue;
    EXPECT_EQ(got->current, cases[i].progress->current) << "row " << i;
    EXPECT_EQ(got->total, cases[i].progress->total) << "row " << i;
    EXPECT_EQ(got->name, cases[i].progress->name) << "row " << i;
  }
  // The expected text pins both the member order and to_json_text's compact form with no spaces.
  EXPECT_EQ(to_json_text(scan_progress_json({12, 148, "web-shop"})),
            R"({"current":12,"total":148,"name":"web-shop"})");
}

// Each row is a whole standard-error text, and its expected detail shows which rule fired. Input
// made only of banners and blank lines, or empty input, gives the fixed note. Otherwise the result
// is the last error-like line trimmed, or else the last four lines joined. Rows with "\r\n" check
// that carriage returns are dropped.
TEST(ScanErrorDetail, Table) {
  struct Case {
    std::string err, detail;
  } cases[] = {
      {"\nNode.js v20.11.1\n  \n\t\nNode.js v18.0.0\r\n", "skaner stderr'га hech narsa yozmади"},
      {"", "skaner stderr'га hech narsa yozmади"},
      {"file:///x/scan.mjs:10\n    throw new Error('root yo\\'q');\n\nError: root missing\n"
       "    at main (file:///x/scan.mjs:10:11)\n\nNode.js v20.11.1\n",
       "Error: root missing"},
      {"  XATO: papka topilmadi  \nboshqa qator\n", "XATO: papka topilmadi"},
      {"xato kichik harflar\n", "xato kichik harflar"},  // only capital XATO counts
      {"one\ntwo\nthree\nfour\nfive\nsix\n", "three  ·  four  ·  five  ·  six"},
      {"  one\n two\n", "  one  ·   two"},  // leading blanks kept when joined
      {"ENOENT: no such file\nlater line\n", "ENOENT: no such file"},
      {"a\nPermission denied\nb\n", "Permission denied"},
      {"Cannot find module\nspawn git ENOENT\nz\n", "spawn git ENOENT"},  // last match wins
      {"module not found\n", "module not found"},
      {"Error one\r\nwarning\r\n", "Error one"},
      {"Node.js version 5 error\nlast\n", "last"},  // read as a banner: "Node.js v..."
      {"Node.js: error\nlast\n", "Node.js: error"},
      {"   Node.js v20\nsolo\n", "solo"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(scan_error_detail(cases[i].err), cases[i].detail) << "row " << i;
  }
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

// The same table the scanner's own tests use, so both sides agree on every line.
TEST(ProgressLine, SharedVectors) {
  // ZELVARO_SOURCE_DIR must come from the build. The file holds an object whose "cases" rows each
  // carry "line" and "expect", where a null expect means no progress.
  auto text = testing::read_file(std::string(ZELVARO_SOURCE_DIR) + "/tests/vectors/progress-lines.json");
  json table = json::parse(text);
  // An empty case list fails here instead of letting the loop pass with nothing checked.
  ASSERT_FALSE(table["cases"].empty());
  std::size_t row = 0;
  for (const auto& c : table["cases"]) {
    auto got = parse_progress_line(c["line"].get<std::string>());
    const json& expect = c["expect"];
    if (expect.is_null()) {
      EXPECT_FALSE(got) << "row " << row << ": " << c["line"];
    } else {
      // ASSERT stops the test before a missing result is dereferenced; the line is printed to
      // identify the row.
      ASSERT_TRUE(got) << "row " << row << ": " << c["line"];
      EXPECT_EQ(got->current, expect["current"].get<std::uint32_t>()) << "row " << row;
      EXPECT_EQ(got->total, expect["total"].get<std::uint32_t>()) << "row " << row;
      EXPECT_EQ(got->name, expect["name"].get<std::string>()) << "row " << row;
    }
    ++row;
  }
}

}  // namespace
}  // namespace zelvaro
