#pragma once

#include <span>
#include <string_view>

namespace zelvaro {

struct PageFile {
  std::string_view path;  // relative to the page root, without a leading slash
  std::string_view content_type;
  std::string_view data;
};

// The page files compiled into the executable (empty in builds without the page).
std::span<const PageFile> embedded_page_files();

// Answers a request path of the private origin: the file at that path, else the path
// followed by ".html", else "index.html" inside that path, else the root "index.html", so a
// reload at any address of the page's router shows the page again. A query or fragment
// is ignored. Null only when there is no root "index.html".
const PageFile* resolve_page_request(std::span<const PageFile> files, std::string_view path);

}  // namespace zelvaro
