/*
 * Installs and removes a Stop hook in the assistant's settings.json under the home directory, and
 * reports whether the hook is present. Install copies the bundled hook script and its redaction
 * library into that directory. It then reads the settings, where a missing or blank file starts as
 * an empty object, adds one group naming the copy unless an entry mentioning the script's file
 * name already exists, and writes the document back. Uninstall drops each such entry and then each
 * group left with an empty hooks array, writing only when something was removed. Invalid JSON and
 * documents of another shape are reported and left unwritten.
 */
#include "activity/hook_installer.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "scan/node_locator.h"
#include "settings/root_rules.h"
#include "settings/settings_store.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/text.h"
#include "shell/app_dirs.h"

namespace zelvaro::activity {

namespace fs = std::filesystem;

namespace {

// The same name serves for the copied script and for recognising our entries by substring, so any
// command containing it counts as ours wherever it points.
constexpr const char* kHookFile = "activity-hook.mjs";

// Install treats a missing file as an empty document, uninstall treats it as nothing to remove,
// and status treats it as not installed; an unreadable file is an error for install and uninstall.
enum class ReadError { missing, unreadable };

struct ReadFailure {
  ReadError kind;
  std::string message;
};

// The whole file as UTF-8 text.
std::expected<std::string, ReadFailure> read_text(const fs::path& path) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return std::unexpected(ReadFailure{ReadError::missing, ec.message()});
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    // fopen of a directory can succeed on Linux; fread then fails, and the ferror branch below
    // reports errno, which gives "Is a directory".
    return std::unexpected(ReadFailure{ReadError::unreadable, std::error_code(errno, std::generic_category()).message()});
  }
  std::string text;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
  if (std::ferror(file.get())) {
    return std::unexpected(ReadFailure{ReadError::unreadable, std::error_code(errno, std::generic_category()).message()});
  }
  // Text that is not valid UTF-8 counts as unreadable, so install and uninstall stop before
  // writing, and status reports neither installed nor broken.
  if (!is_valid_utf8(text)) return std::unexpected(ReadFailure{ReadError::unreadable, "fayl UTF-8 matn emas"});
  return text;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// A parse failure, including blank text or trailing content such as "{} {}", gives nullopt instead
// of an exception; install checks is_blank first so a blank file is not refused.
std::optional<SettingsDocument> parse(std::string_view text) {
  SettingsDocument doc = SettingsDocument::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// Example: {"command": "node /old/place/activity-hook.mjs"} is ours, while an entry whose command
// is not a string, or a non-object such as 5, is not.
bool is_ours(const SettingsDocument& entry) {
  if (!entry.is_object()) return false;
  auto command = entry.find("command");
  return command != entry.end() && command->is_string() &&
         command->get_ref<const std::string&>().find(kHookFile) != std::string::npos;
}

bool group_has_ours(const SettingsDocument& group) {
  if (!group.is_object()) return false;
  auto hooks = group.find("hooks");
  if (hooks == group.end() || !hooks->is_array()) return false;
  for (const auto& entry : *hooks) {
    if (is_ours(entry)) return true;
  }
  return false;
}

// The "Stop" array when the document holds one where the hook is registered.
SettingsDocument* stop_array(SettingsDocument& doc) {
  // Any other shape gives nullptr; unlike register_hook, this lookup never adds keys, so the
  // read-only paths leave the document as parsed.
  if (!doc.is_object()) return nullptr;
  auto hooks = doc.find("hooks");
  if (hooks == doc.end() || !hooks->is_object()) return nullptr;
  auto stop = hooks->find("Stop");
  if (stop == hooks->end() || !stop->is_array()) return nullptr;
  return &*stop;
}

bool is_installed(SettingsDocument& doc) {
  SettingsDocument* stop = stop_array(doc);
  if (stop == nullptr) return false;
  for (const auto& group : *stop) {
    if (group_has_ours(group)) return true;
  }
  return false;
}

// Adds our group unless one of ours is there. Fails on a document of another shape,
// which is left for the user to repair rather than overwritten.
std::expected<bool, std::string> register_hook(SettingsDocument& doc, const std::string& command) {
  if (!doc.is_object()) return std::unexpected(std::string("settings.json JSON obyekt emas — avval qo'lda tuzating"));
  // operator[] inserts a null "hooks" when the key is absent, and that null (or an explicit null)
  // becomes an empty object; any other non-object value is refused.
  SettingsDocument& hooks = doc["hooks"];
  if (hooks.is_null()) hooks = SettingsDocument::object();
  if (!hooks.is_object()) {
    return std::unexpected(std::string("settings.json: \"hooks\" obyekt emas — avval qo'lda tuzating"));
  }
  SettingsDocument& stop = hooks["Stop"];
  if (stop.is_null()) stop = SettingsDocument::array();
  if (!stop.is_array()) {
    return std::unexpected(std::string("settings.json: \"hooks.Stop\" ro'yxat emas — avval qo'lda tuzating"));
  }
  for (const auto& group : stop) {
    // Returns false with the document unchanged, so a reinstall rewrites the same content.
    if (group_has_ours(group)) return false;
  }
  SettingsDocument entry = SettingsDocument::object();
  entry["type"] = "command";
  entry["command"] = command;
  SettingsDocument group = SettingsDocument::object();
  // The new group holds only "hooks" with one {type, command} entry; it has no matcher.
  group["hooks"] = SettingsDocument::array({entry});
  stop.push_back(std::move(group));
  return true;
}

std::expected<void, std::string> write_settings(const fs::path& path, const SettingsDocument& doc) {
  std::string text;
  try {
    text = settings_text(doc);
  } catch (const std::exception& e) {
    return std::unexpected(std::string("settings serializatsiya: ") + e.what());
  }
  if (auto written = replace_file_contents(path, text); !written) {
    return std::unexpected("settings yozилмади: " + written.error());
  }
  return {};
}

// A value that is not valid UTF-8 counts as unset, so assistant_dir falls through to the next
// variable.
std::optional<std::string> home_value(const char* name) {
  auto value = env_var(name);
  if (value && !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<fs::path> assistant_dir() {
  auto home = home_value("USERPROFILE");
  if (!home) home = home_value("HOME");
  // USERPROFILE set to "" yields an empty value, so HOME is never tried and there is no directory.
  if (!home || home->empty()) return std::nullopt;
  return fs::path(*home) / ".claude";
}

std::string hook_command(const fs::path& hook_copy, PathStyle style) {
  std::string path = argument_path_form(hook_copy.string(), style);
  std::string quoted;
  for (char c : path) {
    if (style == PathStyle::posix && (c == '"' || c == '\\' || c == '$' || c == '`')) quoted += '\\';
    quoted += c;
  }
  return "node \"" + quoted + "\"";
}

std::string settings_text(const SettingsDocument& document) {
  // Indent of 2 spaces, with non-ASCII characters written as they are (ensure_ascii false); the
  // strict handler is what throws on invalid UTF-8.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
}

std::expected<std::string, std::string> install_hook() {
  auto dir = assistant_dir();
  if (!dir) return std::unexpected(std::string("~/.claude aniqlanmadi"));
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec) return std::unexpected(".claude yaratilmadi: " + ec.message());

  auto hook_source = resource_path("tools/activity-hook.mjs");
  if (!hook_source.present) return std::unexpected(std::string("bundlelangan activity-hook.mjs topilmadi"));
  fs::path hook_copy = *dir / kHookFile;
  // Overwriting refreshes the script on every install, even when the settings already name it.
  fs::copy_file(hook_source.path, hook_copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return std::unexpected("hook skript nusxаlanмади: " + ec.message());

  auto filter_source = resource_path("tools/lib/redact.mjs");
  if (!filter_source.present) return std::unexpected(std::string("bundlelangan lib/redact.mjs topilmadi"));
  fs::create_directories(*dir / "lib", ec);
  if (ec) return std::unexpected("lib papkasi yaratilмади: " + ec.message());
  fs::copy_file(filter_source.path, *dir / "lib" / "redact.mjs", fs::copy_options::overwrite_existing, ec);
  if (ec) return std::unexpected("sir filtri nusxаlanмади: " + ec.message());

  fs::path settings = *dir / "settings.json";
  SettingsDocument doc = SettingsDocument::object();
  auto text = read_text(settings);
  // Only an unreadable file aborts here; a missing one keeps the empty object.
  if (!text && text.error().kind == ReadError::unreadable) {
    return std::unexpected("settings o'qилмади: " + text.error().message);
  }
  if (text && !is_blank(*text)) {
    auto parsed = parse(*text);
    if (!parsed) return std::unexpected(std::string("settings.json buzuq JSON — avval qo'lда tuzating"));
    doc = std::move(*parsed);
  }

  // A shape error returns here, after the script and library have already been copied.
  auto added = register_hook(doc, hook_command(hook_copy));
  if (!added) return std::unexpected(added.error());
  // Written even when nothing was added, so the file comes back in sorted-key, two-space form.
  if (auto written = write_settings(settings, doc); !written) return std::unexpected(written.error());
  return std::string(*added ? "O'rnatildi — Claude Code'ni qayta ishga tushiring."
                            : "Allaqachon o'rnatilgan (skript yangilandi).");
}

std::expected<std::string, std::string> uninstall_hook() {
  auto dir = assistant_dir();
  if (!dir) return std::unexpected(std::string("~/.claude aniqlanmadi"));
  fs::path settings = *dir / "settings.json";
  auto text = read_text(settings);
  if (!text) {
    if (text.error().kind == ReadError::missing) return std::string("settings.json yo'q — o'chiradigan narsa yo'q.");
    return std::unexpected("settings o'qилмади: " + text.error().message);
  }
  auto doc = parse(*text);
  if (!doc) return std::unexpected(std::string("settings.json buzuq JSON — qo'lда tuzating"));

  const std::string not_found = "Hook topilmadi (allaqachon o'chirilgan).";
  SettingsDocument* stop = stop_array(*doc);
  // No Stop array, or one of another shape, means not found, and nothing is written.
  if (stop == nullptr) return not_found;
  bool removed = false;
  // First pass: rebuilds each group's hooks array without our entries, moving the others into
  // `kept`. Groups that are not objects, or have no hooks array, are skipped.
  for (auto& group : *stop) {
    if (!group.is_object()) continue;
    auto hooks = group.find("hooks");
    if (hooks == group.end() || !hooks->is_array()) continue;
    SettingsDocument kept = SettingsDocument::array();
    for (auto& entry : *hooks) {
      if (is_ours(entry)) removed = true;
      else kept.push_back(std::move(entry));
    }
    *hooks = std::move(kept);
  }
  // With nothing removed the file is not rewritten, so its bytes stay as they were.
  if (!removed) return not_found;
  // Second pass: drops groups whose hooks array is now empty, including groups that were empty
  // before. Groups of any other shape are kept.
  SettingsDocument groups = SettingsDocument::array();
  for (auto& group : *stop) {
    if (group.is_object()) {
      auto hooks = group.find("hooks");
      if (hooks != group.end() && hooks->is_array() && hooks->empty()) continue;
    }
    groups.push_back(std::move(group));
  }
  *stop = std::move(groups);
  if (auto written = write_settings(settings, *doc); !written) return std::unexpected(written.error());
  return std::string("O'chirildi.");
}

NodeProbe system_node_probe() { return {zelvaro::locate_node, zelvaro::node_version_text}; }

json hook_status(const NodeProbe& node) {
  json status = json::object();
  bool installed = false, broken = false;
  std::string path;
  if (auto dir = assistant_dir()) {
    fs::path settings = *dir / "settings.json";
    path = display_path(settings);
    // Only a readable file that fails to parse sets broken. A missing or unreadable file, or a
    // missing home, leaves both flags false, and settings_path stays empty when there is no
    // directory.
    if (auto text = read_text(settings)) {
      if (auto doc = parse(*text)) installed = is_installed(*doc);
      else broken = true;
    }
  }
  // Node.js is probed even without a home directory, and its version is asked only when a program
  // was located.
  auto program = node.locate();
  status["installed"] = installed;
  status["node_ok"] = program.has_value();
  status["node_version"] = program ? node.version(*program) : std::string();
  status["settings_path"] = path;
  status["settings_broken"] = broken;
  return status;
}

}  // namespace zelvaro::activity
