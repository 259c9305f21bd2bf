#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/json.h"
#include "platform/path_form.h"

namespace zelvaro::activity {

// The assistant's settings document, held with its keys in ascending byte order.
using SettingsDocument = nlohmann::json;

// ".claude" in the home directory (USERPROFILE, else HOME; a set but empty value means no
// home), or nothing.
std::optional<std::filesystem::path> assistant_dir();

// `node "{path}"`; on posix the characters the shell would still interpret inside the
// double quotes are escaped.
std::string hook_command(const std::filesystem::path& hook_copy, PathStyle style = kNativePathStyle);

// The document as the settings file is written: two-space indentation, keys in ascending
// byte order, no final line feed. Throws when a string is not valid UTF-8.
std::string settings_text(const SettingsDocument& document);

// Command bodies. All three run on the event-loop thread.
std::expected<std::string, std::string> install_hook();
std::expected<std::string, std::string> uninstall_hook();

// Where hook_status learns about Node.js.
struct NodeProbe {
  std::function<std::optional<std::string>()> locate;
  std::function<std::string(const std::string&)> version;
};
NodeProbe system_node_probe();

json hook_status(const NodeProbe& node = system_node_probe());

}  // namespace zelvaro::activity
