/*
 * Holds the page-side bridge script that the HTTP server injects into HTML. The script opens one
 * EventSource lazily and fans each parsed message out to the handlers registered for its event
 * name. A message with a reload flag reloads the page instead. invoke POSTs {command, args} and
 * turns the server's answer object into a resolved value or a rejection.
 */
#include "ctl/page_shim.h"

namespace zelvaro::ctl {

// A second run does nothing, because the global already exists and is frozen and non-configurable.
// A throwing handler is rethrown from a timer, so the remaining handlers still run. listen wraps
// each handler in a fresh entry and returns a promise of a function that removes only that entry.
// Registering the same handler twice therefore needs two removals. invoke rejects with "HTTP
// <status>" on a non-OK response and with answer.error when answer.ok is false.
const char* const kHttpBridgeScript = R"JS((function () {
  if (window.__ZELVARO__) return;
  var listeners = new Map();
  var source = null;
  function connect() {
    if (source) return;
    source = new EventSource('/__zelvaro/events');
    source.onmessage = function (event) {
      var message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      if (message.reload) { location.reload(); return; }
      var handlers = listeners.get(message.event);
      if (!handlers) return;
      Array.from(handlers).forEach(function (handler) {
        try { handler(message.payload); } catch (err) { setTimeout(function () { throw err; }); }
      });
    };
  }
  function invoke(command, args) {
    var body;
    try {
      body = JSON.stringify({ command: String(command), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(String(e && e.message || e));
    }
    return fetch('/__zelvaro/invoke', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: body,
      credentials: 'same-origin',
    }).then(function (response) {
      if (!response.ok) return Promise.reject('HTTP ' + response.status);
      return response.json();
    }, function (error) {
      return Promise.reject(String(error && error.message || error));
    }).then(function (answer) {
      return answer.ok ? answer.value : Promise.reject(answer.error);
    });
  }
  function listen(event, handler) {
    connect();
    var name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    var entry = function (payload) { handler(payload); };
    listeners.get(name).add(entry);
    return Promise.resolve(function () {
      var set = listeners.get(name);
      if (set) set.delete(entry);
    });
  }
  Object.defineProperty(window, '__ZELVARO__', {
    value: Object.freeze({ invoke: invoke, listen: listen }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
  connect();
})();
)JS";

}  // namespace zelvaro::ctl
