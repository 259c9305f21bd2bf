#pragma once

namespace zelvaro::gtk {

inline constexpr const char* kBridgeWorld = "zelvaro-bridge";
inline constexpr const char* kMessageHandler = "zelvaro";

// Runs in the isolated bridge world of the top frame only: the one place that can post to
// the host, and only while the frame shows the private origin.
extern const char* const kIsolatedBridgeScript;

// Runs in the page's world of the top frame: defines window.__ZELVARO__ and talks to the
// isolated world through DOM events carrying JSON text.
extern const char* const kPageBridgeScript;

}  // namespace zelvaro::gtk
