/*
 * Checks the fallback order of resolve_page_request against a four-file table, and the null result
 * when no root index.html exists.
 */
#include "shell/page_files.h"

#include <gtest/gtest.h>

namespace zelvaro {
namespace {

TEST(PageFiles, FallbackOrder) {
  const PageFile files[] = {
      {"index.html", "text/html", "root"},
      {"assets/app.js", "text/javascript", "js"},
      {"about.html", "text/html", "about"},
      {"docs/index.html", "text/html", "docs"},
  };
  struct Case {
    std::string request, served;
  } cases[] = {
      {"/", "root"},
      {"", "root"},
      {"/assets/app.js", "js"},
      {"/assets/app.js?v=1", "js"},
      {"/about", "about"},
      {"/docs", "docs"},
      {"/docs/", "docs"},
      {"/loyihalar", "root"},
      {"/loyiha/zelvaro%20app", "root"},
      {"/assets/missing.js", "root"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PageFile* f = resolve_page_request(files, cases[i].request);
    // ASSERT stops the loop on a null result, so the data check never dereferences it. The row
    // index names the failing case.
    ASSERT_NE(f, nullptr) << "row " << i;
    EXPECT_EQ(f->data, cases[i].served) << "row " << i;
  }
  // A span holding only the script file has no index.html, so even the final fallback fails.
  EXPECT_EQ(resolve_page_request(std::span<const PageFile>(files + 1, 1), "/x"), nullptr);
}

}  // namespace
}  // namespace zelvaro
