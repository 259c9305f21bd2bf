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

std::optional<std::string> read_whole(const fs::path& path, std::uintmax_t size_hint) {
  if (size_hint > kMaxJournalBytes) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  std::string data;
  data.resize(static_cast<std::size_t>(size_hint));
  std::size_t got = std::fread(data.data(), 1, data.size(), file.get());
  data.resize(got);
  // The file may have grown since it was listed: read what was appended too.
  char chunk[65536];
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    data.append(chunk, got);
    if (data.size() > kMaxJournalBytes) return std::nullopt;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return data;
}

struct Record {
  RawEntry raw;
  std::uint32_t source;
};

class Gatherer {
 public:
  explicit Gatherer(const std::vector<JournalSource>& sources) : sources_(sources) {}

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

  json finish(std::optional<std::uint64_t> limit) {
    // Sorting compares the first 24 bytes of `ts` (a whole ISO 8601 time with
    // milliseconds) as three numbers and looks further only on a tie; that orders exactly
    // as a byte-wise comparison does.
    struct SortKey {
      std::uint64_t part[3];
      std::uint32_t index;
    };
    std::vector<SortKey> keys(records_.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      std::string_view ts = records_[i].raw.text[RawEntry::ts];
      unsigned char prefix[24] = {};
      std::memcpy(prefix, ts.data(), std::min<std::size_t>(ts.size(), sizeof prefix));
      SortKey& key = keys[i];
      key.index = i;
      for (int p = 0; p < 3; ++p) {
        key.part[p] = 0;
        for (int k = 0; k < 8; ++k) key.part[p] = (key.part[p] << 8) | prefix[p * 8 + k];
      }
    }
    std::stable_sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
      for (int p = 0; p < 3; ++p) {
        if (a.part[p] != b.part[p]) return a.part[p] > b.part[p];
      }
      return records_[a.index].raw.text[RawEntry::ts] > records_[b.index].raw.text[RawEntry::ts];
    });
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;

    json result = json::array();
    const std::uint64_t wanted = limit.value_or(UINT64_MAX);
    std::uint64_t count = 0;
    std::vector<std::uint32_t> run_kept;
    std::unordered_set<std::string> run_keys;
    for (std::size_t i = 0; i < order.size() && count < wanted;) {
      std::string_view ts = records_[order[i]].raw.text[RawEntry::ts];
      std::size_t run_end = i + 1;
      while (run_end < order.size() && records_[order[run_end]].raw.text[RawEntry::ts] == ts) ++run_end;
      run_kept.clear();
      run_keys.clear();
      const bool long_run = run_end - i > 16;
      // Within one `ts` the sort kept reading order, so the first of each key comes first.
      for (std::size_t k = i; k < run_end && count < wanted; ++k) {
        const Record& r = records_[order[k]];
        if (long_run) {
          if (!run_keys.insert(key_of(r)).second) continue;
        } else {
          bool duplicate = std::any_of(run_kept.begin(), run_kept.end(), [&](std::uint32_t kept) {
            const Record& o = records_[kept];
            return o.source == r.source && o.raw.text[RawEntry::project] == r.raw.text[RawEntry::project] &&
                   o.raw.text[RawEntry::title] == r.raw.text[RawEntry::title];
          });
          if (duplicate) continue;
          run_kept.push_back(order[k]);
        }
        result.push_back(to_json(r));
        ++count;
      }
      i = run_end;
    }
    return result;
  }

 private:
  void read_file(std::uint32_t source, const fs::path& path, std::uintmax_t size) {
    auto data = read_whole(path, size);
    if (!data || !is_valid_utf8(*data)) return;
    files_.push_back(std::move(*data));
    std::string_view text = files_.back();
    RawEntry raw;
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view line = text.substr(pos, nl - pos);
      pos = nl + 1;
      // Plain ASCII blanks are the common case; other white space takes the full rule.
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (line.empty()) continue;
      if (line.front() != '{' || line.back() != '}') line = trim_white_space(line);
      if (line.empty() || !parse_entry_line(line, raw)) continue;
      // The fields that key and order the records are compared decoded.
      for (auto f : {RawEntry::ts, RawEntry::project, RawEntry::title}) {
        if (raw.is_escaped(f)) {
          raw.text[f] = decoded_.emplace_back(decode_json_string(raw.text[f]));
          raw.escaped &= static_cast<std::uint8_t>(~(1U << f));
        }
      }
      records_.push_back({raw, source});
    }
  }

  // Records of one `ts`: the source and the two other key fields, length-prefixed so that
  // no two different triples give the same key.
  static std::string key_of(const Record& r) {
    std::string key = std::to_string(r.source) + '|';
    for (auto f : {RawEntry::project, RawEntry::title}) {
      key += std::to_string(r.raw.text[f].size()) + ':';
      key += r.raw.text[f];
    }
    return key;
  }

  static std::string text_of(const RawEntry& raw, RawEntry::Field f, const char* fallback) {
    if (!raw.has(f)) return fallback;
    if (raw.is_escaped(f)) return decode_json_string(raw.text[f]);
    return std::string(raw.text[f]);
  }

  json to_json(const Record& r) const {
    json record = json::object();
    record["ts"] = text_of(r.raw, RawEntry::ts, "");
    record["project"] = text_of(r.raw, RawEntry::project, "");
    record["title"] = text_of(r.raw, RawEntry::title, "");
    record["summary"] = text_of(r.raw, RawEntry::summary, "");
    record["kind"] = text_of(r.raw, RawEntry::kind, "task");
    record["status"] = text_of(r.raw, RawEntry::status, "done");
    record["machine"] = sources_[r.source].label;
    return record;
  }

  const std::vector<JournalSource>& sources_;
  std::deque<std::string> files_;
  std::deque<std::string> decoded_;
  std::vector<Record> records_;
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
  Gatherer gatherer(sources);
  for (std::uint32_t i = 0; i < sources.size(); ++i) gatherer.read_dir(i, file_base);
  return gatherer.finish(limit);
}

json list_activity(const std::optional<std::string>& project, std::optional<std::uint64_t> limit) {
  std::optional<std::string> file_base;
  if (project) file_base = project_file_name(*project);
  return read_journals(journal_sources(machine_identity()), file_base, limit);
}

}  // namespace zelvaro::activity
