#include "activity/journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "scan/node_locator.h"
#include "settings/root_rules.h"
#include "settings/settings_store.h"
#include "activity/journal_line.h"
#include "activity/machine_identity.h"
#include "activity/unicode_text.h"
#include "platform/text.h"
#include "shell/app_dirs.h"

namespace zelvaro::activity {

namespace fs = std::filesystem;

namespace {

bool is_dropped(char32_t c) {
  switch (c) {
    case '"': case '*': case ':': case '<': case '>': case '?': case '|': return true;
    default: return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
  }
}

// Reads a whole file into `buffer`, which keeps its size between files so that one
// allocation serves them all; returns the number of bytes read, or nothing when the file
// cannot be read or is bigger than a journal can be.
std::optional<std::size_t> read_whole(const fs::path& path, std::uintmax_t size_hint, std::string& buffer) {
  if (size_hint > kMaxJournalBytes) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  // One byte more than listed, so that a file that has not grown is read to its end at once.
  if (buffer.size() < size_hint + 1) buffer.resize(static_cast<std::size_t>(size_hint) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == buffer.size()) {
      // The file has grown since it was listed: read what was appended too.
      if (used > kMaxJournalBytes) return std::nullopt;
      buffer.resize(std::min<std::size_t>(buffer.size() * 2, kMaxJournalBytes + 1));
    }
    std::size_t got = std::fread(buffer.data() + used, 1, buffer.size() - used, file.get());
    used += got;
    if (got == 0 || used < buffer.size()) break;
  }
  if (std::ferror(file.get()) || used > kMaxJournalBytes) return std::nullopt;
  return used;
}

// One journal entry: its fields as views, `ts`, `project` and `title` decoded, the rest as
// they stand in the line (see `RawEntry::escaped`).
struct Entry {
  RawEntry raw;
  std::uint32_t source = 0;
  std::uint64_t order = 0;  // position in reading order
  std::size_t key_hash = 0;
};

// Newest first; equal `ts` in reading order. Compares `ts` byte for byte.
bool comes_before(const Entry& a, const Entry& b) {
  int c = a.raw.text[RawEntry::ts].compare(b.raw.text[RawEntry::ts]);
  return c != 0 ? c > 0 : a.order < b.order;
}

bool same_key(const Entry& a, const Entry& b) {
  return a.source == b.source && a.raw.text[RawEntry::ts] == b.raw.text[RawEntry::ts] &&
         a.raw.text[RawEntry::project] == b.raw.text[RawEntry::project] &&
         a.raw.text[RawEntry::title] == b.raw.text[RawEntry::title];
}

std::size_t hash_key(const Entry& e) {
  std::size_t h = e.source;
  for (auto f : {RawEntry::ts, RawEntry::project, RawEntry::title}) {
    h = (h ^ std::hash<std::string_view>{}(e.raw.text[f])) * 0x9E3779B97F4A7C15ULL;
  }
  return h;
}

// An entry that may be part of the answer, with its fields copied out of the file.
struct Kept {
  Entry entry;
  std::string bytes;

  void assign(const Entry& from) {
    entry = from;
    std::size_t total = 0;
    for (const auto& text : from.raw.text) total += text.size();
    bytes.clear();
    bytes.reserve(total);
    for (const auto& text : from.raw.text) bytes.append(text);
    // `bytes` no longer moves: point the views at it.
    const char* at = bytes.data();
    for (auto& text : entry.raw.text) {
      text = std::string_view(at, text.size());
      at += text.size();
    }
  }
};

// Reads the journals file by file and keeps only the entries that can still be part of the
// answer: at most `limit` of them, each the first of its key, the newest so far. An entry
// that does not fit now never will, and a later one with the same key comes after it, so
// what is kept at the end is exactly the answer.
class Gatherer {
 public:
  Gatherer(const std::vector<JournalSource>& sources, std::optional<std::uint64_t> limit)
      : sources_(sources),
        capacity_(static_cast<std::size_t>(std::min<std::uint64_t>(limit.value_or(SIZE_MAX), SIZE_MAX))),
        keys_(16, KeyHash{this}, KeyEqual{this}) {}

  bool wants_nothing() const { return capacity_ == 0; }

  void read_dir(std::uint32_t source, const std::optional<std::string>& file_base) {
    const fs::path& dir = sources_[source].dir;
    std::error_code ec;
    if (file_base) {
      fs::path file = dir / (*file_base + ".jsonl");
      auto status = fs::symlink_status(file, ec);
      if (!ec && fs::is_regular_file(status)) {
        auto size = fs::file_size(file, ec);
        if (!ec) read_file(source, file, size);
      }
      return;
    }
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::directory_entry& entry = *it;
      const std::string name = entry.path().filename().native();
      if (name.empty() || name.front() == '.' || !name.ends_with(".jsonl") || !is_valid_utf8(name)) continue;
      std::error_code entry_ec;
      if (!entry.is_regular_file(entry_ec) || entry.is_symlink(entry_ec) || entry_ec) continue;
      auto size = entry.file_size(entry_ec);
      if (!entry_ec) read_file(source, entry.path(), size);
    }
  }

  json finish() {
    std::sort(heap_.begin(), heap_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return comes_before(kept_[a].entry, kept_[b].entry); });
    json result = json::array();
    for (std::uint32_t slot : heap_) result.push_back(to_json(kept_[slot].entry));
    return result;
  }

 private:
  static constexpr std::uint32_t kProbe = UINT32_MAX;  // stands for the entry being offered

  struct KeyHash {
    const Gatherer* owner;
    std::size_t operator()(std::uint32_t slot) const { return owner->at(slot).key_hash; }
  };
  struct KeyEqual {
    const Gatherer* owner;
    bool operator()(std::uint32_t a, std::uint32_t b) const { return same_key(owner->at(a), owner->at(b)); }
  };

  const Entry& at(std::uint32_t slot) const { return slot == kProbe ? *probe_ : kept_[slot].entry; }

  void read_file(std::uint32_t source, const fs::path& path, std::uintmax_t size) {
    auto used = read_whole(path, size, buffer_);
    if (!used) return;
    // Parse the whole file first: one invalid UTF-8 sequence anywhere skips all of it.
    entries_.clear();
    decoded_.clear();
    std::string_view text(buffer_.data(), *used);
    Entry entry;
    entry.source = source;
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view line = text.substr(pos, nl - pos);
      pos = nl + 1;
      // Plain ASCII blanks are the common case; other white space takes the full rule.
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (line.empty()) continue;
      bool checked = false;
      if (line.front() != '{' || line.back() != '}') {
        if (!is_valid_utf8(line)) return;
        checked = true;
        line = trim_white_space(line);
        if (line.empty()) continue;
      }
      // A line the parser accepts is valid UTF-8; any other is checked on its own.
      if (!parse_entry_line(line, entry.raw)) {
        if (!checked && !is_valid_utf8(line)) return;
        continue;
      }
      // The fields that key and order the entries are compared decoded.
      for (auto f : {RawEntry::ts, RawEntry::project, RawEntry::title}) {
        if (entry.raw.is_escaped(f)) {
          entry.raw.text[f] = decoded_.emplace_back(decode_json_string(entry.raw.text[f]));
          entry.raw.escaped &= static_cast<std::uint8_t>(~(1U << f));
        }
      }
      entries_.push_back(entry);
    }
    for (Entry& e : entries_) {
      e.order = next_order_++;
      offer(e);
    }
  }

  void offer(Entry& e) {
    const auto later = [this](std::uint32_t a, std::uint32_t b) { return comes_before(kept_[a].entry, kept_[b].entry); };
    const bool full = heap_.size() == capacity_;
    // When full, heap_ is a heap whose front is the entry that comes last.
    if (full && !comes_before(e, kept_[heap_.front()].entry)) return;
    e.key_hash = hash_key(e);
    probe_ = &e;
    if (keys_.contains(kProbe)) return;  // an earlier entry has the same key
    std::uint32_t slot;
    if (full) {
      std::pop_heap(heap_.begin(), heap_.end(), later);
      slot = heap_.back();
      heap_.pop_back();
      keys_.erase(slot);
    } else {
      slot = static_cast<std::uint32_t>(kept_.size());
      kept_.emplace_back();
    }
    kept_[slot].assign(e);
    keys_.insert(slot);
    heap_.push_back(slot);
    if (full) {
      std::push_heap(heap_.begin(), heap_.end(), later);
    } else if (heap_.size() == capacity_) {
      std::make_heap(heap_.begin(), heap_.end(), later);
    }
  }

  static std::string text_of(const RawEntry& raw, RawEntry::Field f, const char* fallback) {
    if (!raw.has(f)) return fallback;
    if (raw.is_escaped(f)) return decode_json_string(raw.text[f]);
    return std::string(raw.text[f]);
  }

  json to_json(const Entry& e) const {
    json record = json::object();
    record["ts"] = text_of(e.raw, RawEntry::ts, "");
    record["project"] = text_of(e.raw, RawEntry::project, "");
    record["title"] = text_of(e.raw, RawEntry::title, "");
    record["summary"] = text_of(e.raw, RawEntry::summary, "");
    record["kind"] = text_of(e.raw, RawEntry::kind, "task");
    record["status"] = text_of(e.raw, RawEntry::status, "done");
    record["machine"] = sources_[e.source].label;
    return record;
  }

  const std::vector<JournalSource>& sources_;
  const std::size_t capacity_;
  std::string buffer_;                // the file being read
  std::vector<Entry> entries_;        // its entries, pointing into buffer_ and decoded_
  std::deque<std::string> decoded_;
  std::uint64_t next_order_ = 0;
  std::deque<Kept> kept_;             // never moves its elements: their views stay valid
  std::vector<std::uint32_t> heap_;   // slots of kept_ in use
  const Entry* probe_ = nullptr;
  std::unordered_set<std::uint32_t, KeyHash, KeyEqual> keys_;
};

}  // namespace

std::optional<std::string> project_file_name(std::string_view project) {
  std::string_view text = trim_white_space(project);
  if (text.empty()) return std::nullopt;
  std::string out;
  bool dashed = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    char32_t c = next_char(text, pos);
    if (is_white_space(c) || c == '/' || c == '\\') {
      if (!dashed) out += '-';
      dashed = true;
    } else if (is_dropped(c)) {
    } else {
      out.append(text.substr(start, pos - start));
      dashed = false;
    }
  }
  out.erase(0, out.find_first_not_of('.'));
  if (out.empty()) return std::string("nomsiz");
  return out;
}

std::optional<fs::path> local_activity_dir() {
  auto dir = app_data_dir();
  if (!dir) return std::nullopt;
  return *dir / "activity";
}

std::optional<fs::path> shared_activity_dir() {
  std::string root = zelvaro::normalize_root(zelvaro::resolve_projects_root());
  if (!zelvaro::is_usable_root(root)) return std::nullopt;
  fs::path shared = fs::path(root) / "_activity";
  std::error_code ec;
  if (!fs::is_directory(shared, ec)) return std::nullopt;
  return shared;
}

std::vector<JournalSource> journal_sources(const std::string& machine) {
  std::vector<JournalSource> sources;
  std::error_code ec;
  if (auto local = local_activity_dir(); local && fs::is_directory(*local, ec)) {
    sources.push_back({*local, machine});
  }
  if (auto shared = shared_activity_dir()) {
    fs::directory_iterator it(*shared, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code entry_ec;
      if (!it->is_directory(entry_ec) || it->is_symlink(entry_ec)) continue;
      std::string name = it->path().filename().native();
      if (!is_valid_utf8(name) || name == machine) continue;
      sources.push_back({it->path(), name});
    }
  }
  return sources;
}

json read_journals(const std::vector<JournalSource>& sources, const std::optional<std::string>& file_base,
                   std::optional<std::uint64_t> limit) {
  Gatherer gatherer(sources, limit);
  if (gatherer.wants_nothing()) return json::array();
  for (std::uint32_t i = 0; i < sources.size(); ++i) gatherer.read_dir(i, file_base);
  return gatherer.finish();
}

json list_activity(const std::optional<std::string>& project, std::optional<std::uint64_t> limit) {
  std::optional<std::string> file_base;
  if (project) file_base = project_file_name(*project);
  return read_journals(journal_sources(machine_identity()), file_base, limit);
}

}  // namespace zelvaro::activity
