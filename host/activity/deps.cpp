// Provisional stand-ins; see deps.h.
#include "activity/deps.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "bridge/json.h"
#include "platform/env.h"
#include "platform/process.h"
#include "platform/text.h"
#include "shell/app_dirs.h"

namespace zelvaro::activity_deps {

namespace fs = std::filesystem;

namespace {

// Trims ASCII whitespace from both ends; text that is empty or all whitespace gives an empty
// string. Example: " \t/x \n" becomes "/x".
std::string trim_ascii(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

// Every failure (no data directory, a missing file, invalid JSON, a non-object, or a key that is
// missing or not a string) yields the empty string, the same as an empty stored root. Parsing with
// exceptions off returns a discarded value instead of throwing.
std::string resolve_projects_root() {
  auto dir = app_data_dir();
  if (!dir) return {};
  std::ifstream in(*dir / "settings.json", std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  json settings = json::parse(text.str(), nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) return {};
  auto root = settings.find("projects_root");
  if (root == settings.end() || !root->is_string()) return {};
  return root->get<std::string>();
}

std::string normalise_root(std::string_view text) {
  std::string root = trim_ascii(text);
  // Only a bare "~" or a "~/" prefix is expanded, and only when the home directory is known.
  // Example: "~/p" with home "/h" becomes "/h/p", while "~user" is left as it is.
  if (root == "~" || root.starts_with("~/")) {
    if (auto home = home_dir()) root = *home + root.substr(1);
  }
  return root;
}

bool is_usable_root(std::string_view text) {
  std::string root = normalise_root(text);
  std::error_code ec;
  // The error_code overload makes an unreadable or invalid path give false instead of throwing.
  return !root.empty() && fs::is_directory(root, ec);
}

std::optional<std::string> locate_node() {
  // First tries "node" through the search path, then two fixed places; symlink_status lets a link
  // count even when its target is missing.
  if (run_process("node", {"--version"})) return std::string("node");
  for (const char* place : {"/usr/local/bin/node", "/usr/bin/node"}) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(place, ec))) return std::string(place);
  }
  return std::nullopt;
}

std::string node_version_text(const std::string& program) {
  auto out = run_process(program, {"--version"});
  if (!out) return {};
  return trim_ascii(lossy_utf8(out->out));
}

}  // namespace zelvaro::activity_deps
