#pragma once

// Provisional: the few settings and Node.js operations that the activity code needs. They
// belong to the settings store and the Node.js discovery; until those land, deps.cpp holds
// minimal stand-ins with the same contracts, and every activity file calls only this header
// so that it can be pointed at the real implementations in one place.

#include <optional>
#include <string>
#include <string_view>

namespace zelvaro::activity_deps {

// Root resolution: the projects root as stored (possibly empty). Any thread.
std::string resolve_projects_root();

// Root normalisation in the native path style. Pure.
std::string normalise_root(std::string_view text);

// The normalised text is not empty and names an existing directory. Any thread.
bool is_usable_root(std::string_view text);

// The Node.js program to start (the bare word node, or an absolute path), or nothing.
std::optional<std::string> locate_node();

// The program's "--version" output, trimmed; empty when it cannot be started.
std::string node_version_text(const std::string& program);

}  // namespace zelvaro::activity_deps
