// list_activity against its floor: 100,000 journal lines (about 40 MB in 60 files over
// three directories), read with limit 5000, compared with merely reading the same files
// whole and splitting them into lines. Prints both times and the ratio (target: <= 3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "activity/journal.h"
#include "bridge/json.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Formats a millisecond offset as a zero-padded timestamp in which every month has 28 days, so day
// index d gives month 1 + (d / 28) % 12 and day 1 + d % 28. Example: 90,061,001 ms gives s = 90061
// and rem = 1, then day 1 and sec 3661, which prints "2024-01-02T01:01:01.001Z". With at most
// 1,706 lines per file and at most about 601 s per step, t stays under 13 days, so the month never
// leaves 01.
std::string stamp(long long ms) {
  // 2024-01-01T00:00:00.000Z plus `ms`, fixed width.
  long long s = ms / 1000, rem = ms % 1000;
  long long day = s / 86400, sec = s % 86400;
  char buf[64];
  std::snprintf(buf, sizeof buf, "2024-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", 1 + (day / 28) % 12, 1 + day % 28,
                sec / 3600, (sec / 60) % 60, sec % 60, rem);
  return buf;
}

// Writes 3 directories of 20 files each, and the fixed seed 42 makes every run produce the same
// bytes. All files hold 1,666 lines except the last one (d == 2, f == 19), which takes the
// remainder: 100,000 - 59 × 1,666 = 1,706, so the total is exactly 100,000.
std::vector<fs::path> make_data(const fs::path& app, const fs::path& shared) {
  std::mt19937 rng(42);
  // The first directory sits under the app data directory and the other two under the shared root;
  // each line's "machine" field is the directory's own name.
  const std::vector<fs::path> dirs = {app / "activity", shared / "BENCH-B", shared / "BENCH-C"};
  const std::string words[] = {"loyiha", "tuzatildi", "qo'shildi", "сервер", "build", "test", "o'zgarish", "API",
                               "hujjat", "ma'lumotlar", "bazasi", "yangilandi", "xato", "funksiya", "komponent"};
  std::vector<fs::path> files;
  const int per_file = 100000 / 60;
  int total = 0;
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    fs::create_directories(dirs[d]);
    for (int f = 0; f < 20; ++f) {
      fs::path file = dirs[d] / ("project-" + std::to_string(f) + ".jsonl");
      std::ofstream out(file, std::ios::binary);
      // Each file's clock starts at a random offset under 1,000 s.
      long long t = static_cast<long long>(rng() % 1000000);
      int lines = (d == 2 && f == 19) ? 100000 - total : per_file;
      for (int i = 0; i < lines; ++i, ++total) {
        // Timestamps strictly increase within a file, by 1 s to just under 601 s per line.
        t += 1000 + rng() % 600000;
        std::string title, summary;
        for (int w = 0; w < 8; ++w) title += words[rng() % 15] + " ";
        // The summary keeps growing until it reaches at least 260 bytes, and about one word in
        // nine is followed by a line feed. The JSON encoder escapes that line feed, so each record
        // still fits on one physical line.
        while (summary.size() < 260) {
          summary += words[rng() % 15];
          summary += (rng() % 9 == 0) ? "\n" : " ";
        }
        zelvaro::json line = zelvaro::json::object();
        line["ts"] = stamp(t);
        line["project"] = "project " + std::to_string(f);
        line["title"] = title;
        line["summary"] = summary;
        line["kind"] = "javob";
        line["status"] = "done";
        line["machine"] = dirs[d].filename().string();
        out << line.dump() << '\n';
      }
      files.push_back(file);
    }
  }
  return files;
}

// The floor that list_activity is compared against. It reads each file whole into a buffer sized
// by file_size and trims the buffer to what fread returned. It then splits the text on '\n' into
// views, without copying. A final '\n' adds no empty part, because the loop stops when pos reaches
// the end. On the generated data it returns 100,000.
std::size_t read_and_split(const std::vector<fs::path>& files) {
  std::size_t lines = 0;
  for (const auto& file : files) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::string data(fs::file_size(file), '\0');
    data.resize(std::fread(data.data(), 1, data.size(), f));
    std::fclose(f);
    std::vector<std::string_view> parts;
    std::string_view text = data;
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      parts.push_back(text.substr(pos, nl - pos));
      pos = nl + 1;
    }
    lines += parts.size();
  }
  return lines;
}

// Runs f `rounds` times and keeps the fastest wall time in milliseconds, so a single round slowed
// by cold caches or scheduling does not count.
template <typename F>
double best_ms(F&& f, int rounds) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

// Points XDG_DATA_HOME and HOME into a fresh temporary tree and sets COMPUTERNAME, so that
// list_activity sees only the generated data and the settings written below.
int main() {
  std::string pattern = (fs::temp_directory_path() / "zelvaro-bench-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, which is why it is given the string's mutable buffer.
  fs::path root = ::mkdtemp(pattern.data());
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("HOME", (root / "home").c_str(), 1);
  ::setenv("COMPUTERNAME", "BENCH-A", 1);
  fs::path app = root / "data" / "com.orbanet.zelvaro";
  fs::path projects = root / "projects";
  fs::create_directories(app);
  // The settings name the projects root, under whose "_activity" folder the shared journals are
  // written.
  std::ofstream(app / "settings.json") << zelvaro::json{{"projects_root", projects.string()}}.dump();
  auto files = make_data(app, projects / "_activity");

  std::uintmax_t bytes = 0;
  for (const auto& f : files) bytes += fs::file_size(f);
  std::size_t lines = read_and_split(files);
  // An untimed first call gives the record count for the report (at most 5000); it also warms the
  // file cache before timing starts.
  std::size_t answered = zelvaro::activity::list_activity(std::nullopt, 5000).size();

  const int rounds = 7;
  double floor_ms = best_ms([&] { read_and_split(files); }, rounds);
  double list_ms = best_ms([&] { zelvaro::activity::list_activity(std::nullopt, 5000); }, rounds);
  std::cout << "data: " << files.size() << " files, " << lines << " lines, " << bytes / 1e6 << " MB; answer "
            << answered << " records\n";
  std::cout << "read and split: " << floor_ms << " ms\n";
  std::cout << "list_activity (limit 5000): " << list_ms << " ms\n";
  // A ratio of 2 means list_activity took twice as long as reading and splitting the same bytes.
  std::cout << "ratio: " << list_ms / floor_ms << " (target <= 3)\n";
  fs::remove_all(root);
  return 0;
}
