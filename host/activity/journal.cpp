#include "activity/journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <system_error>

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

// One journal line that may be part of the answer: the trimmed line and its `ts`, decoded.
// `project` and `title` (decoded too) are known only when the line was parsed while reading.
// The views point into the file being read until the entry is kept, then into its arena.
struct Entry {
  std::string_view line, ts, project, title;
  std::uint32_t source = 0;
  std::uint64_t order = 0;  // position in reading order
};

// Where an entry stands in the answer: its `ts` (the first 24 bytes, a whole ISO 8601 time
// with milliseconds, as three big-endian numbers; the rest is compared only on a tie) and
// its reading order. `index` says where the entry itself is; `key_hash` is set once the
// entry is kept.
struct Rank {
  std::uint64_t ts_head[3];
  std::uint64_t order;
  std::size_t key_hash = 0;
  std::uint32_t index;

  Rank() = default;
  Rank(const Entry& e, std::uint32_t at) : order(e.order), index(at) {
    std::string_view ts = e.ts;
    unsigned char head[24] = {};
    std::memcpy(head, ts.data(), std::min(ts.size(), sizeof head));
    for (int p = 0; p < 3; ++p) {
      ts_head[p] = 0;
      for (int k = 0; k < 8; ++k) ts_head[p] = (ts_head[p] << 8) | head[p * 8 + k];
    }
  }
};

// Newest first, comparing `ts` byte for byte (a longer text after an equal start is the
// greater); equal `ts` in reading order. `ts_of` gives a Rank's whole `ts`.
template <typename TsOf>
bool comes_before(const Rank& a, const Rank& b, TsOf&& ts_of) {
  for (int p = 0; p < 3; ++p) {
    if (a.ts_head[p] != b.ts_head[p]) return a.ts_head[p] > b.ts_head[p];
  }
  int c = ts_of(a).compare(ts_of(b));
  return c != 0 ? c > 0 : a.order < b.order;
}

bool same_key(const Entry& a, const Entry& b) {
  return a.source == b.source && a.ts == b.ts && a.project == b.project && a.title == b.title;
}

std::size_t hash_key(const Entry& e) {
  std::size_t h = e.source;
  for (std::string_view text : {e.ts, e.project, e.title}) {
    h = (h ^ std::hash<std::string_view>{}(text)) * 0x9E3779B97F4A7C15ULL;
  }
  return h;
}

// Whether `part` lies inside `whole`.
bool lies_in(std::string_view part, std::string_view whole) {
  const auto at = reinterpret_cast<std::uintptr_t>(part.data());
  const auto start = reinterpret_cast<std::uintptr_t>(whole.data());
  return at >= start && at + part.size() <= start + whole.size();
}

// The `ts` of a line that begins the way the hook writes it, {"ts":"...", when its text
// holds no escape: were the line a valid entry, this would be its `ts`.
std::optional<std::string_view> leading_ts(std::string_view line) {
  constexpr std::string_view head = R"({"ts":")";
  if (!line.starts_with(head)) return std::nullopt;
  for (std::size_t end = head.size(); end < line.size(); ++end) {
    const auto c = static_cast<unsigned char>(line[end]);
    if (c == '"') return line.substr(head.size(), end - head.size());
    if (c == '\\' || c < 0x20) return std::nullopt;
  }
  return std::nullopt;
}

// The keys of the kept entries: open addressing over (hash, slot) pairs, so that checking an
// entry costs no allocation and looks at other entries only when the hashes agree.
class KeySet {
 public:
  // Whether a slot with this hash passes `same(slot)`.
  template <typename Same>
  bool contains(std::size_t hash, Same&& same) const {
    if (cells_.empty()) return false;
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t i = tag & mask();; i = (i + 1) & mask()) {
      const Cell& cell = cells_[i];
      if (cell.slot == kFree) return false;
      if (cell.tag == tag && same(cell.slot)) return true;
    }
  }

  void insert(std::size_t hash, std::uint32_t slot) {
    if ((used_ + 1) * 2 > cells_.size()) grow();
    place({tag_of(hash), slot});
    ++used_;
  }

  void erase(std::size_t hash, std::uint32_t slot) {
    std::size_t i = tag_of(hash) & mask();
    while (cells_[i].slot != slot) i = (i + 1) & mask();
    // Close the gap: move back every later cell of the run that may not stay past it.
    for (std::size_t j = (i + 1) & mask(); cells_[j].slot != kFree; j = (j + 1) & mask()) {
      std::size_t k = cells_[j].tag & mask();
      bool stays = i < j ? (k > i && k <= j) : (k > i || k <= j);
      if (!stays) {
        cells_[i] = cells_[j];
        i = j;
      }
    }
    cells_[i].slot = kFree;
    --used_;
  }

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;
  struct Cell {
    std::uint32_t tag = 0;  // the hash folded to 32 bits; its low bits place the cell
    std::uint32_t slot = kFree;
  };

  static std::uint32_t tag_of(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) ^ (static_cast<std::uint64_t>(hash) >> 32));
  }
  std::size_t mask() const { return cells_.size() - 1; }

  void place(const Cell& cell) {
    std::size_t i = cell.tag & mask();
    while (cells_[i].slot != kFree) i = (i + 1) & mask();
    cells_[i] = cell;
  }

  void grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.empty() ? 64 : old.size() * 2, Cell{});
    for (const Cell& cell : old) {
      if (cell.slot != kFree) place(cell);
    }
  }

  std::vector<Cell> cells_;
  std::size_t used_ = 0;
};

// The lines of the entries kept from one file, copied out of it. An arena is reused once
// none of its entries is kept any more.
struct Arena {
  std::string bytes;
  std::uint32_t live = 0;
};

// How a Gatherer treats the lines it keeps.
enum class Reading {
  // A line written the way the hook writes it is kept on its `ts` alone and parsed only if it
  // reaches the answer; duplicates are dropped at the end. A few more lines than the limit are
  // kept, so that the odd line that does not parse or repeats another still leaves enough.
  deferred,
  // Every line is parsed as it is read and a duplicate never kept: exact whatever the data.
  exact,
};

// Reads the journals file by file and keeps only the entries that can still be part of the
// answer: at most `capacity_` of them, the newest so far. An entry that does not fit now never
// will, and a later one with the same key (the same `ts`, so it comes after it) neither. Each
// file's entries are offered newest first, which keeps the first of every key first.
class Gatherer {
 public:
  Gatherer(const std::vector<JournalSource>& sources, std::optional<std::uint64_t> limit, Reading reading)
      : sources_(sources),
        reading_(reading),
        limit_(static_cast<std::size_t>(std::min<std::uint64_t>(limit.value_or(SIZE_MAX), SIZE_MAX))),
        capacity_(reading == Reading::exact ? limit_ : spare_room(limit_)) {}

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

  // The answer; nothing when deferred reading cannot tell it (lines it kept did not parse or
  // repeated others, and lines it turned away may be needed in their place).
  std::optional<json> finish() {
    std::sort(heap_.begin(), heap_.end(), [this](const Rank& a, const Rank& b) { return kept_before(a, b); });
    json result = json::array();
    auto& items = result.get_ref<json::array_t&>();
    items.reserve(std::min(limit_, heap_.size()));
    KeySet answered;
    std::vector<Entry> answered_keys;
    std::deque<std::string> decoded;
    for (const Rank& rank : heap_) {
      if (items.size() == limit_) break;
      const Entry& e = kept_[rank.index];
      RawEntry raw;
      if (!parse_entry_line(e.line, raw)) continue;  // only a line kept unparsed can fail here
      if (reading_ == Reading::deferred) {
        Entry key = e;
        key.project = decoded_field(raw, RawEntry::project, decoded);
        key.title = decoded_field(raw, RawEntry::title, decoded);
        const std::size_t hash = hash_key(key);
        if (answered.contains(hash, [&](std::uint32_t at) { return same_key(answered_keys[at], key); })) continue;
        answered.insert(hash, static_cast<std::uint32_t>(answered_keys.size()));
        answered_keys.push_back(key);
      }
      items.push_back(to_json(raw, e.source));
    }
    // A full heap may have turned lines away that are needed now.
    if (reading_ == Reading::deferred && items.size() < limit_ && full()) return std::nullopt;
    return result;
  }

 private:
  static std::size_t spare_room(std::size_t limit) {
    const std::size_t spare = limit / 16 + 16;
    return limit > SIZE_MAX - spare ? SIZE_MAX : limit + spare;
  }

  std::string_view kept_ts(const Rank& r) const { return kept_[r.index].ts; }
  bool kept_before(const Rank& a, const Rank& b) const {
    return comes_before(a, b, [this](const Rank& r) { return kept_ts(r); });
  }
  std::string_view file_ts(const Rank& r) const { return entries_[r.index].ts; }

  bool full() const { return heap_.size() == capacity_; }

  // A field of a parsed line as text: decoded into `store` when it holds escapes.
  static std::string_view decoded_field(const RawEntry& raw, RawEntry::Field f, std::deque<std::string>& store) {
    return raw.is_escaped(f) ? std::string_view(store.emplace_back(decode_json_string(raw.text[f]))) : raw.text[f];
  }

  void read_file(std::uint32_t source, const fs::path& path, std::uintmax_t size) {
    auto used = read_whole(path, size, buffer_);
    if (!used) return;
    std::string_view text(buffer_.data(), *used);
    if (!is_valid_utf8(text)) return;
    entries_.clear();
    ranks_.clear();
    decoded_.clear();
    // An entry whose `ts` is not above that of the last entry kept cannot enter.
    std::optional<std::string_view> bar;
    if (full()) bar = kept_ts(heap_.front());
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
      if (line.front() != '{' || line.back() != '}') {
        line = trim_white_space(line);
        if (line.empty()) continue;
      }
      const auto quick_ts = leading_ts(line);
      if (bar && quick_ts && *quick_ts <= *bar) continue;
      entry.line = line;
      if (quick_ts && reading_ == Reading::deferred && line.back() == '}') {
        entry.ts = *quick_ts;
        entry.project = entry.title = {};
      } else {
        RawEntry raw;
        if (!parse_entry_line(line, raw)) continue;
        // The fields that key and order the entries are compared decoded.
        entry.ts = decoded_field(raw, RawEntry::ts, decoded_);
        entry.project = decoded_field(raw, RawEntry::project, decoded_);
        entry.title = decoded_field(raw, RawEntry::title, decoded_);
      }
      entry.order = next_order_++;
      ranks_.emplace_back(entry, static_cast<std::uint32_t>(entries_.size()));
      entries_.push_back(entry);
    }
    std::sort(ranks_.begin(), ranks_.end(), [this](const Rank& a, const Rank& b) {
      return comes_before(a, b, [this](const Rank& r) { return file_ts(r); });
    });
    entered_.clear();
    for (const Rank& rank : ranks_) {
      if (!offer(rank)) break;
    }
    keep_entered();
  }

  // Copies the entries kept from the file just read into an arena of their own, so that
  // the file's buffer can take the next one.
  void keep_entered() {
    std::uint32_t arena_id;
    if (!free_arenas_.empty()) {
      arena_id = free_arenas_.back();
      free_arenas_.pop_back();
    } else {
      arena_id = static_cast<std::uint32_t>(arenas_.size());
      arenas_.emplace_back();
    }
    Arena& arena = arenas_[arena_id];
    std::size_t total = 0;
    for (std::uint32_t slot : entered_) {
      const Entry& e = kept_[slot];
      total += e.line.size();
      for (std::string_view text : {e.ts, e.project, e.title}) {
        if (!lies_in(text, e.line)) total += text.size();
      }
    }
    arena.bytes.clear();
    arena.bytes.reserve(total);  // no reallocation below: the views stay valid
    const auto copy = [&arena](std::string_view text) {
      const std::size_t at = arena.bytes.size();
      arena.bytes.append(text);
      return std::string_view(arena.bytes.data() + at, text.size());
    };
    for (std::uint32_t slot : entered_) {
      arena_of_[slot] = arena_id;
      Entry& e = kept_[slot];
      const std::string_view line = copy(e.line);
      for (std::string_view* text : {&e.ts, &e.project, &e.title}) {
        *text = lies_in(*text, e.line) ? line.substr(static_cast<std::size_t>(text->data() - e.line.data()), text->size())
                                       : copy(*text);
      }
      e.line = line;
    }
    arena.live = static_cast<std::uint32_t>(entered_.size());
    if (arena.live == 0) free_arenas_.push_back(arena_id);
  }

  // Keeps the entry unless it comes after all that are kept (then so does the rest of the
  // file: false) or, reading exactly, one with its key is kept already.
  bool offer(const Rank& rank) {
    const auto later = [this](const Rank& a, const Rank& b) { return kept_before(a, b); };
    const Entry& e = entries_[rank.index];
    const bool was_full = full();
    // When full, heap_ is a heap whose front is the entry that comes last.
    if (was_full && !comes_before(rank, heap_.front(), [&](const Rank& r) {
          return &r == &rank ? e.ts : kept_ts(r);
        })) {
      return false;
    }
    const bool exact = reading_ == Reading::exact;
    const std::size_t key_hash = exact ? hash_key(e) : 0;
    if (exact && keys_.contains(key_hash, [&](std::uint32_t slot) { return same_key(kept_[slot], e); })) {
      return true;  // an earlier entry has the same key
    }
    std::uint32_t slot;
    if (was_full) {
      // Each file's entries come newest first, so the one that leaves is from an earlier file.
      std::pop_heap(heap_.begin(), heap_.end(), later);
      const Rank& leaving = heap_.back();
      slot = leaving.index;
      if (exact) keys_.erase(leaving.key_hash, slot);
      if (--arenas_[arena_of_[slot]].live == 0) free_arenas_.push_back(arena_of_[slot]);
      heap_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(kept_.size());
      kept_.emplace_back();
      arena_of_.push_back(0);
    }
    kept_[slot] = e;
    entered_.push_back(slot);
    if (exact) keys_.insert(key_hash, slot);
    heap_.push_back(rank);
    heap_.back().index = slot;
    heap_.back().key_hash = key_hash;
    if (was_full) {
      std::push_heap(heap_.begin(), heap_.end(), later);
    } else if (full()) {
      std::make_heap(heap_.begin(), heap_.end(), later);
    }
    return true;
  }

  // A JSON string built in place: one allocation less than building a std::string first.
  static json text_of(const RawEntry& raw, RawEntry::Field f, std::string_view fallback) {
    json value(json::value_t::string);
    auto& text = value.get_ref<std::string&>();
    if (!raw.has(f)) {
      text.assign(fallback);
    } else if (raw.is_escaped(f)) {
      decode_json_string(raw.text[f], text);
    } else {
      text.assign(raw.text[f]);
    }
    return value;
  }

  json to_json(const RawEntry& raw, std::uint32_t source) const {
    json record(json::value_t::object);
    auto& fields = record.get_ref<json::object_t&>();
    fields.reserve(7);
    fields.emplace("ts", text_of(raw, RawEntry::ts, ""));
    fields.emplace("project", text_of(raw, RawEntry::project, ""));
    fields.emplace("title", text_of(raw, RawEntry::title, ""));
    fields.emplace("summary", text_of(raw, RawEntry::summary, ""));
    fields.emplace("kind", text_of(raw, RawEntry::kind, "task"));
    fields.emplace("status", text_of(raw, RawEntry::status, "done"));
    fields.emplace("machine", sources_[source].label);
    return record;
  }

  const std::vector<JournalSource>& sources_;
  const Reading reading_;
  const std::size_t limit_;
  const std::size_t capacity_;
  std::string buffer_;               // the file being read
  std::vector<Entry> entries_;       // its entries, pointing into buffer_ and decoded_
  std::vector<Rank> ranks_;          // and where they stand
  std::deque<std::string> decoded_;
  std::uint64_t next_order_ = 0;
  std::vector<Entry> kept_;          // the kept entries by slot, pointing into arenas_
  std::deque<Arena> arenas_;         // never moves its elements: the views stay valid
  std::vector<std::uint32_t> free_arenas_;
  std::vector<Rank> heap_;           // where the kept entries stand (`index`: slot in kept_)
  std::vector<std::uint32_t> arena_of_;  // by slot
  std::vector<std::uint32_t> entered_;   // slots kept from the file being read
  KeySet keys_;                      // keys of the kept entries, when reading exactly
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
  if (limit == 0u) return json::array();
  for (Reading reading : {Reading::deferred, Reading::exact}) {
    Gatherer gatherer(sources, limit, reading);
    for (std::uint32_t i = 0; i < sources.size(); ++i) gatherer.read_dir(i, file_base);
    if (auto answer = gatherer.finish()) return std::move(*answer);
  }
  return json::array();  // not reached: exact reading always answers
}

json list_activity(const std::optional<std::string>& project, std::optional<std::uint64_t> limit) {
  std::optional<std::string> file_base;
  if (project) file_base = project_file_name(*project);
  return read_journals(journal_sources(machine_identity()), file_base, limit);
}

}  // namespace zelvaro::activity
