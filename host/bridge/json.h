#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zelvaro {

// Members keep their insertion order, so records serialise in the order they are built.
using json = nlohmann::ordered_json;

// Serialises for the page, the log and stdout. Invalid UTF-8 in strings (paths from the
// file system can hold any bytes) is replaced instead of throwing.
std::string to_json_text(const json& value, int indent = -1);

}  // namespace zelvaro
