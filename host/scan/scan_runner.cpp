/*
 * Runs one scan end to end. run_scan takes the per-user scan lock and calls scan, which checks the
 * projects root, git, the cache path, the scanner script and Node.js in that order, then starts
 * the scanner. Standard output is read on the calling thread, where progress lines become events,
 * while a second thread collects standard error. After exit, both streams are logged, and the
 * result comes from the exit code, the project count read back from the cache file and, on
 * failure, the error text.
 */
#include "scan/scan_runner.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "diag/log.h"
#include "platform/file_lock.h"
#include "platform/path_form.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "scan/node_locator.h"
#include "scan/projects_cache.h"
#include "scan/scan_script.h"
#include "scan/scanner_output.h"
#include "settings/root_rules.h"
#include "settings/settings_store.h"
#include "shell/app_dirs.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

void emit_quietly(EventSink& events, std::string_view name, const json& payload) {
  try {
    events.emit(name, payload);
  } catch (...) {
    // The page may be gone; a lost event changes nothing of the scan.
  }
}

ScanResult fail(const std::string& root, std::string_view log_line, std::string message) {
  append_log(log_line);
  return scan_error(root, std::move(message));
}

// Holds the scan lock of this user's application data, when it can be taken.
std::optional<FileLock> wait_for_other_scans() {
  auto dir = app_data_dir();
  if (!dir) return std::nullopt;
  // The lock lives as long as the returned optional. An empty optional, meaning no
  // application-data directory or no lock, does not stop the scan.
  auto lock = FileLock::acquire(*dir / "scan.lock");
  if (!lock) return std::nullopt;
  return std::optional<FileLock>(std::move(*lock));
}

// `summary.total` of the document the scanner wrote, when it is an unsigned 32-bit number.
std::uint32_t project_count(const fs::path& cache) {
  // Any failure gives 0: an unreadable file, invalid UTF-8 or JSON, a missing or non-object
  // summary, or a total that is negative, fractional or above 4294967295.
  std::ifstream in(cache, std::ios::binary);
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = std::move(text).str();
  if (!is_valid_utf8(bytes)) return 0;
  // The non-throwing parse marks bad JSON as discarded instead of raising.
  json document = json::parse(bytes, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return 0;
  auto summary = document.find("summary");
  if (summary == document.end() || !summary->is_object()) return 0;
  auto total = summary->find("total");
  if (total == summary->end() || !total->is_number_unsigned()) return 0;
  auto value = total->get<std::uint64_t>();
  return value > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(value);
}

// Standard output, line by line as it arrives: progress lines become events, every line is
// collected. Stops at a read error or at the first line that is not UTF-8.
std::string read_scanner_output(ChildProcess& child, EventSink& events) {
  std::string collected;
  std::string pending;
  // searched is where the next newline search starts in pending, so bytes already found free of
  // newlines are not scanned again.
  std::size_t searched = 0;
  auto take_line = [&](std::string_view line) {
    // A trailing carriage return is dropped before checking and collecting, so CRLF output reads
    // like LF output.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!is_valid_utf8(line)) return false;
    if (auto progress = parse_progress_line(line)) {
      emit_quietly(events, "scan-progress", scan_progress_json(*progress));
    }
    collected.append(line);
    collected += '\n';
    return true;
  };
  std::vector<char> buffer(kReadChunk);
  bool at_end = false;
  for (;;) {
    auto n = child.read_stdout(buffer.data(), buffer.size());
    // A read error ends reading without setting at_end, so an unfinished last line is dropped.
    if (!n) break;
    if (*n == 0) {
      at_end = true;
      break;
    }
    pending.append(buffer.data(), *n);
    std::size_t start = 0;
    bool stop = false;
    for (std::size_t feed; (feed = pending.find('\n', searched)) != pending.npos;) {
      if (!take_line(std::string_view(pending).substr(start, feed - start))) {
        stop = true;
        break;
      }
      start = searched = feed + 1;
    }
    if (stop) break;
    // For example, chunk "ab\ncd" yields "ab" and keeps "cd" with searched = 2. When "e\n" then
    // arrives, the search resumes at the e and yields "cde".
    pending.erase(0, start);
    searched = pending.size();
  }
  // Output that ends without a newline still has its last line taken, but only after a clean end
  // of stream.
  if (at_end && !pending.empty()) take_line(pending);
  child.close_stdout();
  return collected;
}

std::expected<ScanResult, std::string> scan(EventSink& events) {
  append_log("======================================================");
  append_log("run_scan CHAQIRILDI");
  std::string stored = resolve_projects_root();
  append_log("settings.projects_root = " + quoted_log_form(stored));
  std::string root = normalize_root(stored);
  std::error_code ec;
  // The error code only keeps is_directory from throwing; an error reads as not a directory.
  bool valid = !root.empty() && fs::is_directory(fs::path(root), ec);
  append_log("normalized root = " + quoted_log_form(root) +
             " (valid_dir=" + (valid ? "true" : "false") + ")");
  if (!valid) {
    return fail(root, "ROOT xato/bo'sh -> scan_error (skan boshlanmadi)",
                "Loyihalar papkаси tanlanmаган yoki mavjud emas — Sozlамада (yoki Setup "
                "ekranида) to'g'ri papkани tanlang.");
  }
  if (!run_process("git", {"--version"})) {
    return fail(root, "git PATH'да yo'q -> scan_error",
                "Git o'rнатилмаган — git-scm.com'дан o'rнатинг va PATH'га qo'шинг.");
  }
  auto cache = projects_cache_path();
  if (!cache) return std::unexpected(cache.error());
  auto script = locate_scan_script();
  if (!script) {
    return fail(root, "scan.mjs (Resource) TOPILMADI -> scan_error",
                "Skaner skripти (scan.mjs) topилмади.");
  }
  auto node = locate_node();
  if (!node) {
    return fail(root, "node TOPILMADI -> scan_error",
                "Node.js o'rнатилмаган — nodejs.org'дан o'rнатинг va PATH'га qo'шинг.");
  }

  // The same argument forms are used for the log line and the process, so the logged command
  // matches what was started.
  std::string script_arg = argument_path_form(script->string());
  std::string root_arg = argument_path_form(root);
  std::string out_arg = argument_path_form(cache->string());
  append_log("node        = " + *node);
  append_log("script(raw) = " + display_path(*script));
  append_log("script(arg) = " + script_arg);
  append_log("out(arg)    = " + out_arg);
  append_log("cmd         = node \"" + script_arg + "\" --root \"" + root_arg + "\" --out \"" +
             out_arg + "\" --pretty");

  auto started =
      ChildProcess::start(*node, {script_arg, "--root", root_arg, "--out", out_arg, "--pretty"});
  if (!started) {
    return fail(root, "spawn XATO: " + started.error(),
                "Skanerни ishга tushириб bo'lмади: " + started.error());
  }
  // The error reader shares the process and its text, so that it may outlive a failed wait.
  auto child = std::make_shared<ChildProcess>(std::move(*started));
  auto error_text = std::make_shared<std::string>();
  // Draining standard error on its own thread while this thread reads standard output keeps the
  // scanner from stalling on a full error pipe.
  std::thread error_reader([child, error_text] {
    std::vector<char> buffer(kReadChunk);
    for (;;) {
      auto n = child->read_stderr(buffer.data(), buffer.size());
      if (!n || *n == 0) break;
      error_text->append(buffer.data(), *n);
    }
    // Invalid UTF-8 is dropped whole, so the log and the failure detail receive empty text
    // instead.
    if (!is_valid_utf8(*error_text)) error_text->clear();
  });

  std::string output = read_scanner_output(*child, events);
  auto exit_code = child->wait();
  if (!exit_code) {
    // Without an exit code the reader is detached, not joined, so this return does not wait for
    // it.
    error_reader.detach();
    return fail(root, "child.wait() XATO: " + exit_code.error(),
                "Skaner kutish xatosi: " + exit_code.error());
  }
  // Joining before the logs below makes error_text complete, and no longer written to, when it is
  // read.
  error_reader.join();
  int code = *exit_code;
  append_log("node exit-kod = " + std::to_string(code) +
             ", success=" + (code == 0 ? "true" : "false"));
  append_log("node STDOUT:\n" + output);
  append_log("node STDERR:\n" + *error_text);

  if (code == 0) {
    // A zero exit is trusted even when the count cannot be read; the count is then 0.
    std::uint32_t count = project_count(*cache);
    append_log("run_scan -> MUVAFFAQIYAT: " + std::to_string(count) + " loyiha");
    emit_quietly(events, "scan-done", json(root));
    return ScanResult{true, count, root, std::nullopt, false};
  }
  // A nonzero exit gives a failed result whose message carries the exit code and a detail derived
  // from standard error.
  std::string detail = scan_error_detail(*error_text);
  std::string exit = std::to_string(code);
  append_log("run_scan -> XATO (exit " + exit + "): " + detail);
  return scan_error(root, "Skaner xato (exit " + exit + "): " + detail);
}

}  // namespace

json scan_result_json(const ScanResult& result) {
  json value = json::object();
  value["ok"] = result.ok;
  value["count"] = result.count;
  value["root"] = result.root;
  // A missing message is sent as null rather than left out.
  value["message"] = result.message ? json(*result.message) : json(nullptr);
  value["usedFallback"] = result.used_fallback;
  return value;
}

ScanResult scan_error(std::string root, std::string message) {
  // Failed results always carry count 0 and used_fallback false.
  return ScanResult{false, 0, std::move(root), std::move(message), false};
}

std::expected<ScanResult, std::string> run_scan(EventSink& events) {
  try {
    // lock stays in scope until scan returns. Exceptions from taking the lock or from any scan
    // step become the error text.
    auto lock = wait_for_other_scans();
    return scan(events);
  } catch (const std::exception& e) {
    return std::unexpected("skan vazifаси bajarilmadi: " + std::string(e.what()));
  } catch (...) {
    return std::unexpected(std::string("skan vazifаси bajarilmadi"));
  }
}

}  // namespace zelvaro
