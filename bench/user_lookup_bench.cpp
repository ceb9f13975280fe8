// Speed of the name lookup: the last name of a 32,767-entry PCBNDX file, and a name that is
// not there (the whole file read), through the real lookup and file layer on a headless
// platform, each the median of 41 (goal: under 20 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "config/configuration.h"
#include "goal_report.h"
#include "monitor/users/users_file.h"
#include "platform/services/platform.h"

namespace bellwort {
namespace {

// The lookup uses only the file layer; the devices of the platform stay idle.
class NoKeys : public Keyboard {
 public:
  std::optional<Key> poll() override { return keys::Escape; }
  std::optional<Key> wait(int) override { return keys::Escape; }
};

constexpr int kEntries = 32767;

// A board directory with PCBNDX.Z holding "ZED 00001" to "ZED 32767" in file order.
class IndexBoard {
 public:
  IndexBoard() {
    root_ = bench::MakeScratchDirectory();
    std::string index;
    index.reserve(static_cast<std::size_t>(kEntries) * kIndexRecordSize);
    for (int i = 1; i <= kEntries; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "ZED %05d", i);
      std::string record;
      record.push_back(static_cast<char>(i & 0xFF));
      record.push_back(static_cast<char>((i >> 8) & 0xFF));
      record += name;
      record.resize(kIndexRecordSize, ' ');
      index += record;
    }
    std::ofstream(root_ / "PCBNDX.Z", std::ios::binary) << index;
    paths_.mapDrive('C', root_.string());
    config.line(config_line::kIndexDirectory) = "C:\\";
  }
  ~IndexBoard() { std::filesystem::remove_all(root_); }

  Platform& platform() { return platform_; }
  Configuration config;

 private:
  std::filesystem::path root_;
  NoDisplay display_;
  NoKeys keys_;
  bench::SteadyClock clock_;
  NoSpeaker speaker_;
  bench::NoPrinter printer_;
  NoCommandProcessor commands_;
  DosPaths paths_;
  Platform platform_{Services{display_, keys_, clock_, speaker_, printer_, commands_, paths_}};
};

// Median milliseconds of a lookup of name, which must find expected.
double LookupMilliseconds(IndexBoard& board, const char* name, std::optional<std::int64_t> expected,
                          bool& plausible) {
  std::vector<double> times;
  for (int run = 0; run < 41; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto found = LookUpUser(board.platform(), board.config, name);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (found != expected) plausible = false;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int Main() {
  bench::GoalReport report;
  IndexBoard board;
  struct Case {
    const char* figure;
    const char* name;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"lookup_last_of_32767_ms", "zed 32767", kEntries},
      {"lookup_missing_among_32767_ms", "ZED 40000", std::nullopt},
  };
  for (const Case& c : cases) {
    bool plausible = true;
    const double ms = LookupMilliseconds(board, c.name, c.expected, plausible);
    if (!plausible) {
      report.fail(c.figure, "the lookup found another record than the index holds");
    } else {
      report.record(c.figure, ms, "ms", bench::Goal::kUnder, 20);
    }
  }
  return report.exitCode();
}

}  // namespace
}  // namespace bellwort

int main() {
  return bellwort::Main();
}
