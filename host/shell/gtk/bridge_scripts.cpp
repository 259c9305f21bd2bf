/*
 * Holds the two scripts that form the page side of the command bridge. The page-world script
 * queues JSON call texts until it sees a ready event, then hands them over as 'zelvaro:call' DOM
 * events. The isolated-world script forwards those events to the host's message handler and
 * exposes __zelvaroDeliver, which the host calls to turn replies and events back into DOM events.
 * Each script announces itself with hello or ready, so the handshake completes whichever script
 * loads second.
 */
#include "shell/gtk/bridge_scripts.h"

namespace zelvaro::gtk {

// The origin check runs once, at document start. On any other origin no listener or deliver
// function is installed, so the page has no path to the host.
const char* const kIsolatedBridgeScript = R"JS((function () {
  if (location.protocol !== 'zelvaro:' || location.host !== 'app') return;
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zelvaro;
  if (!handler) return;
  document.addEventListener('zelvaro:call', function (event) {
    if (typeof event.detail === 'string') handler.postMessage(event.detail);
  });
  document.addEventListener('zelvaro:hello', function () {
    document.dispatchEvent(new CustomEvent('zelvaro:ready'));
  });
  window.__zelvaroDeliver = function (kind, text) {
    document.dispatchEvent(new CustomEvent('zelvaro:' + kind, { detail: text }));
  };
  document.dispatchEvent(new CustomEvent('zelvaro:ready'));
})();
)JS";

// Calls are matched to replies by a numeric id counting up from 1. A reply whose id is unknown, or
// whose text does not parse, is dropped. A listener that throws has its error rethrown from a
// timer, so the remaining listeners still run.
const char* const kPageBridgeScript = R"JS((function () {
  if (window.__ZELVARO__) return;
  var nextId = 1;
  var pending = new Map();
  var listeners = new Map();
  var ready = false;
  var queue = [];
  function send(text) {
    if (ready) document.dispatchEvent(new CustomEvent('zelvaro:call', { detail: text }));
    else queue.push(text);
  }
  document.addEventListener('zelvaro:ready', function () {
    if (ready) return;
    ready = true;
    var waiting = queue;
    queue = [];
    waiting.forEach(send);
  });
  document.addEventListener('zelvaro:reply', function (event) {
    var message;
    try { message = JSON.parse(event.detail); } catch (e) { return; }
    var call = pending.get(message.id);
    if (!call) return;
    pending.delete(message.id);
    if (message.ok) call.resolve(message.value);
    else call.reject(message.error);
  });
  document.addEventListener('zelvaro:event', function (event) {
    var message;
    try { message = JSON.parse(event.detail); } catch (e) { return; }
    var handlers = listeners.get(message.event);
    if (!handlers) return;
    Array.from(handlers).forEach(function (handler) {
      try { handler(message.payload); } catch (err) { setTimeout(function () { throw err; }); }
    });
  });
  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      var id = nextId++;
      var text;
      try {
        text = JSON.stringify({ id: id, command: String(command), args: args === undefined ? {} : args });
      } catch (e) {
        reject(String(e && e.message || e));
        return;
      }
      pending.set(id, { resolve: resolve, reject: reject });
      send(text);
    });
  }
  function listen(event, handler) {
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
  document.dispatchEvent(new CustomEvent('zelvaro:hello'));
})();
)JS";

}  // namespace zelvaro::gtk
