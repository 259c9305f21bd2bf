/*
 * Finds a Node.js program to start and reads its version text. locate_node first tries "node" from
 * PATH. It then checks candidate places in order: the list in ZELVARO_TEST_NODE_PLACES, or else
 * the fixed places that node_fallback_places builds from the home folder and nvm's version folder
 * names. Nothing is cached, so each call looks at the file system anew.
 */
#include "scan/node_locator.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/env.h"
#include "platform/process.h"
#include "platform/text.h"
#include "settings/root_rules.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

// "v20.11.1" as {20, 11, 1}; nothing for names that are not a version.
std::optional<std::vector<unsigned long>> version_numbers(std::string_view name) {
  // One leading 'v' is optional; the rest must be decimal numbers joined by single dots. "v1.2.x",
  // "v20." and "" all give nothing, as does a number too large for unsigned long.
  if (name.starts_with('v')) name.remove_prefix(1);
  std::vector<unsigned long> parts;
  for (;;) {
    unsigned long part = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), part);
    if (ec != std::errc() || end == name.data()) return std::nullopt;
    parts.push_back(part);
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    if (name.empty()) return parts;
    if (name.front() != '.') return std::nullopt;
    name.remove_prefix(1);
  }
}

bool exists_at(const std::string& path) {
  std::error_code ec;
  // A status error leaves a status that exists() reports as absent, so unreadable places are
  // skipped.
  return fs::exists(fs::status(path, ec));
}

std::vector<std::string> nvm_versions(const std::string& home) {
  std::vector<std::string> names;
  if (home.empty()) return names;
  std::error_code ec;
  // Every entry's name is taken, files included; an iteration error ends the list with what was
  // read so far.
  fs::directory_iterator it(fs::path(home) / ".nvm" / "versions" / "node", ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  return names;
}

std::vector<std::string> split_places(std::string_view list) {
  std::vector<std::string> places;
  while (!list.empty()) {
    auto colon = list.find(':');
    std::string_view item = list.substr(0, colon);
    // Empty items are dropped, so "a::b" gives {a, b} and an empty list gives no places.
    if (!item.empty()) places.emplace_back(item);
    if (colon == list.npos) break;
    list.remove_prefix(colon + 1);
  }
  return places;
}

}  // namespace

std::optional<std::string> newest_node_version(const std::vector<std::string>& names) {
  std::optional<std::string> best;
  std::vector<unsigned long> best_numbers;
  for (const auto& name : names) {
    auto numbers = version_numbers(name);
    if (!numbers) continue;
    // Numbers compare element by element, and a prefix loses to its longer form: {20, 1} < {20, 1,
    // 1}. Only a strictly higher version replaces the best, so on a tie the earlier name stays.
    if (!best || std::lexicographical_compare(best_numbers.begin(), best_numbers.end(),
                                              numbers->begin(), numbers->end())) {
      best = name;
      best_numbers = *std::move(numbers);
    }
  }
  return best;
}

std::vector<std::string> node_fallback_places(PathStyle style, const NodePlaceInputs& inputs) {
  std::vector<std::string> places;
  // The Windows places ignore home and nvm_versions.
  if (style == PathStyle::windows) {
    places.push_back(R"(C:\Program Files\nodejs\node.exe)");
    places.push_back(R"(C:\Program Files (x86)\nodejs\node.exe)");
    if (inputs.local_app_data) {
      places.push_back(*inputs.local_app_data + R"(\Programs\nodejs\node.exe)");
    }
    return places;
  }
  places.push_back("/usr/local/bin/node");
  places.push_back("/usr/bin/node");
  if (!inputs.home.empty()) {
    if (auto newest = newest_node_version(inputs.nvm_versions)) {
      places.push_back(inputs.home + "/.nvm/versions/node/" + *newest + "/bin/node");
    }
    places.push_back(inputs.home + "/.volta/bin/node");
  }
  return places;
}

std::optional<std::string> locate_node() {
  // Starting is what counts: the test shows a node that exits with code 3 still being chosen.
  if (run_process("node", {"--version"})) return std::string("node");
  std::vector<std::string> places;
  if (auto test_places = env_var("ZELVARO_TEST_NODE_PLACES")) {
    places = split_places(*test_places);
  } else {
    NodePlaceInputs inputs;
    inputs.home = root_home();
    inputs.nvm_versions = nvm_versions(inputs.home);
    places = node_fallback_places(kNativePathStyle, inputs);
  }
  for (const auto& place : places) {
    if (exists_at(place)) return place;
  }
  return std::nullopt;
}

std::string node_version_text(const std::string& program) {
  auto run = run_process(program, {"--version"});
  if (!run) return {};
  // Bad bytes are replaced before trimming, so the returned text is valid UTF-8.
  return std::string(trim_unicode_space(lossy_utf8(run->out)));
}

}  // namespace zelvaro
