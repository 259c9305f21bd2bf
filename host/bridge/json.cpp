/*
 * Dumps with ' ' indentation, non-ASCII kept raw, and invalid UTF-8 replaced.
 */
#include "bridge/json.h"

namespace zelvaro {

std::string to_json_text(const json& value, int indent) {
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace zelvaro
