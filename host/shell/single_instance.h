#pragma once

#include <functional>
#include <string_view>

namespace zelvaro {

// Makes this process the one running copy for `app_id`, or hands over to the copy that
// already runs. Returns true for the first copy: `on_handover` is then called, on a thread
// of its own, whenever a later start hands over. Returns false after a successful hand-over
// (the caller exits 0). Works without a session bus: a lock file and a Unix socket in the
// user's runtime directory.
bool claim_single_instance(std::string_view app_id, std::function<void()> on_handover);

}  // namespace zelvaro
