/*
 * Derives a short name for this computer. COMPUTERNAME is tried first, then HOSTNAME, each only if
 * it is valid UTF-8, and the system host-name lookup is called only when the chosen value is
 * blank. Only the part before the first dot is kept. Each run of characters outside ASCII letters,
 * digits, '-', '.' and '_' becomes one dash, and dashes and dots are trimmed from both ends.
 */
#include "activity/machine_identity.h"

#include "activity/unicode_text.h"
#include "platform/env.h"
#include "platform/hostname.h"
#include "platform/text.h"

namespace zelvaro::activity {

namespace {

bool is_kept(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

std::string machine_identity_from(const std::optional<std::string>& computername,
                                  const std::optional<std::string>& hostname_env,
                                  const std::function<std::optional<std::string>()>& system_hostname) {
  std::string value;
  // A value that is not valid UTF-8 counts as unset, so a broken COMPUTERNAME falls through to
  // HOSTNAME.
  if (computername && is_valid_utf8(*computername)) {
    value = *computername;
  } else if (hostname_env && is_valid_utf8(*hostname_env)) {
    value = *hostname_env;
  }
  if (trim_white_space(value).empty()) {
    // The looked-up name is not checked, so lossy_utf8 converts it; in the tests "h\xffx" ends as
    // "h-x".
    if (auto name = system_hostname()) value = std::string(trim_white_space(lossy_utf8(*name)));
  }
  std::string_view part = value;
  part = trim_white_space(part.substr(0, part.find('.')));

  std::string out;
  bool dashed = false;
  // Example: "my pc!!" keeps "my", turns the space into '-', keeps "pc", turns the first '!' into
  // '-' and skips the second, giving "my-pc-", which the trim below makes "my-pc".
  for (std::size_t pos = 0; pos < part.size();) {
    char32_t c = next_char(part, pos);
    if (is_kept(c)) {
      out += static_cast<char>(c);
      dashed = false;
    } else if (!dashed) {
      out += '-';
      dashed = true;
    }
  }
  auto begin = out.find_first_not_of("-.");
  // Nothing left after trimming, including an empty value, gives kUnnamedMachine.
  if (begin == std::string::npos) return kUnnamedMachine;
  auto end = out.find_last_not_of("-.");
  return out.substr(begin, end - begin + 1);
}

std::string machine_identity() {
  return machine_identity_from(env_var("COMPUTERNAME"), env_var("HOSTNAME"), system_host_name);
}

}  // namespace zelvaro::activity
