/*
 * Holds the probe script, which reports "init" at once and then turns every uncaught error and
 * unhandled promise rejection into a report_page_alive call through the window's bridge. Each step
 * is wrapped in try, and a rejected invoke promise is swallowed, so the probe never throws into
 * the page.
 */
#include "diag/probe_script.h"

namespace zelvaro {

// The error listener is registered for the capture phase, so failed loads of scripts, images and
// links are seen on window as well. Their detail is chosen in order: the error's stack or message,
// then the resource's src or href with its tag name, then message @ file:line.
const char* const kProbeScript = R"JS((function () {
  function report(stage, detail) {
    try {
      var bridge = window.__ZELVARO__;
      if (!bridge || typeof bridge.invoke !== 'function') return;
      var text = detail === undefined || detail === null || detail === '' ? '' : String(detail);
      var pending = bridge.invoke('report_page_alive', { stage: stage, detail: text });
      if (pending && typeof pending.catch === 'function') pending.catch(function () {});
    } catch (e) {}
  }
  report('init', '');
  window.addEventListener('error', function (event) {
    try {
      var detail;
      var target = event.target;
      if (event.error) {
        detail = event.error.stack || event.error.message || String(event.error);
      } else if (target && target !== window && (target.src || target.href)) {
        detail = 'resurs yuklanmadi: ' + (target.src || target.href) + ' (' + (target.tagName || '?') + ')';
      } else {
        detail = (event.message || "noma'lum") + ' @ ' + (event.filename || '?') + ':' + (event.lineno || 0);
      }
      report('js-error', detail);
    } catch (e) {}
  }, true);
  window.addEventListener('unhandledrejection', function (event) {
    try {
      var reason = event.reason;
      var detail = reason === undefined || reason === null ? "noma'lum" : (reason.stack || String(reason));
      report('unhandledrejection', detail);
    } catch (e) {}
  });
})();
)JS";

}  // namespace zelvaro
