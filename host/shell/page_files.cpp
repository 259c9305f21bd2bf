/*
 * Maps a request path to one of the embedded page files by a linear search over the given span.
 */
#include "shell/page_files.h"

#include <string>

namespace zelvaro {

namespace {

const PageFile* find(std::span<const PageFile> files, std::string_view path) {
  for (const auto& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

}  // namespace

const PageFile* resolve_page_request(std::span<const PageFile> files, std::string_view path) {
  // The query and fragment are cut first, then leading and trailing slashes, so '/docs/?x' looks
  // up 'docs'.
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string trimmed(path);
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  // An empty path skips the three lookups, which would otherwise search for '', '.html' and
  // '/index.html'.
  if (!trimmed.empty()) {
    if (auto* f = find(files, trimmed)) return f;
    if (auto* f = find(files, trimmed + ".html")) return f;
    if (auto* f = find(files, trimmed + "/index.html")) return f;
  }
  return find(files, "index.html");
}

}  // namespace zelvaro
