#pragma once

namespace zelvaro::ctl {

// Defines window.__ZELVARO__ over HTTP: commands are POSTed, events arrive as server-sent
// events. Injected into every served HTML page ahead of the page's own scripts.
extern const char* const kHttpBridgeScript;

}  // namespace zelvaro::ctl
