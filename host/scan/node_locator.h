#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_form.h"

namespace zelvaro {

// Where a Node.js installation keeps its program when it is not on PATH, in search order.
// Windows style: the two Program Files folders, then LOCALAPPDATA's (when given). Posix
// style: /usr/local/bin, /usr/bin, the newest of `nvm_versions` (folder names under
// {home}/.nvm/versions/node), then {home}/.volta/bin (both only when `home` is given).
struct NodePlaceInputs {
  std::string home;
  std::optional<std::string> local_app_data;
  std::vector<std::string> nvm_versions;
};
std::vector<std::string> node_fallback_places(PathStyle style, const NodePlaceInputs& inputs);

// The nvm folder name of the highest version ("v20.11.1" beats "v9.0.0"); nothing when
// `names` is empty.
std::optional<std::string> newest_node_version(const std::vector<std::string>& names);

// The program to start for Node.js: "node" when a process of that name starts from PATH,
// else the first fallback place where something exists; nothing when none does. Searched
// anew on every call. Any thread.
//
// ZELVARO_TEST_NODE_PLACES, when set, replaces the fallback places by its colon-separated
// list (empty: none), so that end-to-end tests can hide a system-wide Node.js.
std::optional<std::string> locate_node();

// `program --version`'s standard output (invalid UTF-8 replaced) with surrounding white space
// removed; empty when it cannot be started. Exit code and standard error are ignored.
std::string node_version_text(const std::string& program);

}  // namespace zelvaro
