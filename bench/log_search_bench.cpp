// Speed of the caller log viewer on big logs: the search of a 100 MB log for a rare text,
// timed beside `grep -c -i -F` on the same file in the same run (goal: within 2x), and the
// time from F2 to the newest page of a 1 GB log (goal: under 20 ms). The viewer runs its real
// code on a headless platform whose keyboard answers from a script.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "monitor/state/program_values.h"
#include "monitor/viewers/viewer_commands.h"
#include "monitor/viewers/viewer_kind.h"
#include "monitor/viewers/viewers.h"

extern char** environ;

namespace bellwort {
namespace {

// Keys come from a script that answers ESC once it has run out.
class ScriptedKeyboard : public Keyboard {
 public:
  std::optional<Key> poll() override { return next(); }
  std::optional<Key> wait(int) override { return next(); }
  void type(const std::string& text) {
    for (char c : text) script.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }
  std::deque<Key> script;

 private:
  Key next() {
    if (script.empty()) return keys::Escape;
    const Key key = script.front();
    script.pop_front();
    return key;
  }
};

struct Bench {
  bench::QuietDisplay display;
  ScriptedKeyboard keyboard;
  bench::SteadyClock clock;
  bench::SilentSpeaker speaker;
  bench::NoPrinter printer;
  bench::NoCommands commands;
  DosPaths paths;
  Platform platform{Services{display, keyboard, clock, speaker, printer, commands, paths}};
  ProgramValues values;
};

constexpr const char* kRareText = "Zebra Quest";

const std::filesystem::path& BenchDirectory() {
  static const std::filesystem::path directory = bench::MakeScratchDirectory();
  return directory;
}

std::string LogLine(std::uint64_t n) {
  static const char* const kEvents[] = {
      "Logon by a caller at 14400 baud", "Joined conference 3 (Games)",
      "Downloaded FILE0042.ZIP",         "Read messages 1200 - 1240",
      "Paged the sysop, no answer",      "Time limit reached, logoff",
  };
  char text[80];
  std::snprintf(text, sizeof text, "%02llu:%02llu %-48s#%06llu",
                static_cast<unsigned long long>(n / 60 % 24),
                static_cast<unsigned long long>(n % 60), kEvents[n % 6],
                static_cast<unsigned long long>(n % 1000000));
  std::string record(text);
  record.resize(62, ' ');
  return record + "\r\n";
}

// CALLER1: 100 MB of log lines, three of them holding the rare text.
const std::string& SearchLogPrefix() {
  static const std::string prefix = [] {
    const std::filesystem::path path = BenchDirectory() / "CALLER1";
    std::ofstream out(path, std::ios::binary);
    const std::uint64_t records = 100ull * 1024 * 1024 / 64;
    std::string chunk;
    for (std::uint64_t n = 1; n <= records; ++n) {
      std::string line = LogLine(n);
      if (n == 17 || n == records / 2 || n == records - 3) line.replace(6, 11, "zebra QUEST");
      chunk += line;
      if (chunk.size() >= (1 << 20)) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
      }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return (BenchDirectory() / "CALLER").string();
  }();
  return prefix;
}

// CALLER2: 1 GB, sparse but for its last 64 KB of log lines.
void MakeGigabyteLog() {
  const std::filesystem::path path = BenchDirectory() / "CALLER2";
  if (std::filesystem::exists(path)) return;
  const std::uint64_t size = 1ull << 30;
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, size);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  const std::uint64_t tail = 1024;
  out.seekp(static_cast<std::streamoff>(size - tail * 64));
  for (std::uint64_t n = 0; n < tail; ++n) out << LogLine(size / 64 - tail + n + 1);
}

double GrepSeconds(const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Not /dev/null: grep would take that as -q and stop at the first match.
  const std::string output = (BenchDirectory() / "grep.out").string();
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words = {"grep", "-c", "-i", "-F", kRareText, file};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C";
  char* environment[] = {locale.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "grep", &actions, nullptr, argv.data(), environment) != 0) {
    throw std::runtime_error("grep cannot start");
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(child, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SearchOf100MBLogBesideGrep(benchmark::State& state) {
  Bench bench;
  bench.values.config.line(config_line::kCallerLogPrefix) = SearchLogPrefix();
  const std::string file = SearchLogPrefix() + "1";
  double searchTotal = 0;
  double grepTotal = 0;
  for (auto _ : state) {
    bench.keyboard.type(std::string(kRareText) + "\r ");
    const auto start = std::chrono::steady_clock::now();
    SearchNodeFile(bench.platform, CallerLogKind(), bench.values.config, 1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    searchTotal += seconds;
    grepTotal += GrepSeconds(file);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["search_ms"] = searchTotal / iterations * 1e3;
  state.counters["grep_ms"] = grepTotal / iterations * 1e3;
  state.counters["ratio_to_grep"] = searchTotal / grepTotal;  // goal: at most 2
  state.SetBytesProcessed(static_cast<std::int64_t>(iterations * 100.0 * 1024 * 1024));
}
BENCHMARK(BM_SearchOf100MBLogBesideGrep)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NewestPageOf1GBLog(benchmark::State& state) {
  MakeGigabyteLog();
  Bench bench;
  bench.values.config.line(config_line::kCallerLogPrefix) = (BenchDirectory() / "CALLER").string();
  bench.values.nodeCount = 2;
  for (auto _ : state) {
    bench.values.selectedNode = "2";
    ViewCallerLog(bench.platform, bench.values);  // F2, the newest page, then ESC
  }
  state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_NewestPageOf1GBLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bellwort

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(bellwort::BenchDirectory(), ignored);
  return 0;
}
