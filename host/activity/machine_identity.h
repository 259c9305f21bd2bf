#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelvaro::activity {

inline constexpr const char* kUnnamedMachine = "nomsiz-pc";

// The rule on given inputs: the two environment values (nothing = unset) and the system's
// host-name lookup, which is called only when the chosen value is blank.
std::string machine_identity_from(const std::optional<std::string>& computername,
                                  const std::optional<std::string>& hostname_env,
                                  const std::function<std::optional<std::string>()>& system_hostname);

// This computer's identity, computed afresh. Any thread; never fails.
std::string machine_identity();

}  // namespace zelvaro::activity
