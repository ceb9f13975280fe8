// Speed of the caller log and chat file viewers on big files. The searches of a 100 MB and a
// 1 GB caller log and chat file, each holding the search text in its newest record only, are
// timed beside `rg -c -i -F` (goal: at most as long) and the 100 MB caller log search beside
// `grep -c -i -F` (goal: within 2x), on the same files in the same run, each the median of
// runs taken in turn; the viewer reads a big file on several threads, ripgrep a single file
// on one. An anchor that is missing, or that counts other matches than the viewer's own
// search shows, fails the run. Also the time from F2 to the newest page of the 1 GB log
// (goal: under 20 ms). The 1 GB caller log is also searched cold, out of the page cache
// (evicted with posix_fadvise DONTNEED, this file alone), beside `dd` reading the same file
// evicted the same way (goal: within 1.3x). On one core of the machine's affinity the search
// must start a single reader and have its first block soon (goal: under 1 ms; one reader
// takes about 0.1, four taking turns on the core about 4). The viewers run their real code on a
// headless platform whose keyboard answers from a script.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "goal_report.h"
#include "monitor/state/program_values.h"
#include "monitor/viewers/newest_first_blocks.h"
#include "monitor/viewers/viewer_commands.h"
#include "monitor/viewers/viewer_kind.h"
#include "monitor/viewers/viewers.h"

extern char** environ;

namespace bellwort {
namespace {

using bench::Goal;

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
  NoDisplay display;
  ScriptedKeyboard keyboard;
  bench::SteadyClock clock;
  NoSpeaker speaker;
  bench::NoPrinter printer;
  NoCommandProcessor commands;
  DosPaths paths;
  Platform platform{Services{display, keyboard, clock, speaker, printer, commands, paths}};
  ProgramValues values;
};

constexpr const char* kSearchText = "Zebra Quest";
constexpr std::uint64_t kMegabyte = 1024 * 1024;

std::string LogRecord(std::uint64_t n) {
  static const char* const kEvents[] = {
      "Logon by a caller at 14400 baud", "Joined conference 3 (Games)",
      "Downloaded FILE0042.ZIP",         "Read messages 1200 - 1240",
      "Paged the sysop, no answer",      "Time limit reached, logoff",
      "Uploaded QUAKE106.ZIP (zipped)",  "Quit the door Zork Quest",
  };
  char text[80];
  std::snprintf(text, sizeof text, "%02llu:%02llu %-48s#%06llu",
                static_cast<unsigned long long>(n / 60 % 24),
                static_cast<unsigned long long>(n % 60), kEvents[n % 8],
                static_cast<unsigned long long>(n % 1000000));
  std::string record(text);
  record.resize(62, ' ');
  return record + "\r\n";
}

std::string ChatRecord(std::uint64_t n) {
  static const char* const kNames[] = {"SYSOP", "JOHN SMITH", "ANN LEE", "ZED QUINN"};
  static const char* const kTexts[] = {
      "hello, are you there?",   "yes, what can I do for you",
      "the zip will not unpack", "try the QUEST door later",
      "ok thanks, bye",
  };
  char name[16];
  char text[64];
  std::snprintf(name, sizeof name, "%-11s", kNames[n % 4]);
  std::snprintf(text, sizeof text, "%-44s line %07llu", kTexts[n % 5],
                static_cast<unsigned long long>(n % 10000000));
  std::string record =
      "\x01"
      "HDR\x02" +
      std::string(name, 11) + "\x03\x04" + text;
  record.resize(76, ' ');
  return record + "\r\n";
}

// A file of records of about megabytes MB whose newest record alone holds the search text.
void MakeFile(const std::filesystem::path& path, std::uint64_t megabytes,
              const std::function<std::string(std::uint64_t)>& recordFor,
              const std::function<std::string(std::string)>& withSearchText) {
  const std::size_t size = recordFor(1).size();
  const std::uint64_t records = megabytes * kMegabyte / size;
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) == records * size) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk;
  for (std::uint64_t n = 1; n < records; ++n) {
    chunk += recordFor(n);
    if (chunk.size() >= 4 * kMegabyte) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  chunk += withSearchText(recordFor(records));
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string WithSearchTextInLog(std::string record) {
  return record.replace(6, 11, "zebra QUEST");
}

std::string WithSearchTextInChat(std::string record) {
  return record.replace(30, 11, "ZEBRA quest");
}

struct Spawned {
  std::string output;
  bool started = false;
};

// Runs a program with LC_ALL=C and what it writes to standard output.
Spawned Run(std::vector<std::string> words) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C";
  std::string path = std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "");
  char* environment[] = {locale.data(), path.data(), nullptr};
  pid_t child = 0;
  Spawned result;
  result.started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (result.started) ::waitpid(child, &status, 0);
  if (result.started && WIFEXITED(status) && WEXITSTATUS(status) == 127) result.started = false;
  return result;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// How many records the last search showed: its result rows from row 2 on.
int ResultRowsShown(Bench& bench, const ViewerKind& kind) {
  int rows = 0;
  for (int row = 2; row <= 21; ++row) {
    const std::string text = bench.platform.video().text(row, kind.lineColumn, 20);
    if (text.find_first_not_of(' ') != std::string::npos) ++rows;
  }
  return rows;
}

struct Anchor {
  std::string name;     // the program, as started
  std::string version;  // the first line of its --version
};

std::optional<Anchor> FindAnchor(const std::string& program) {
  const Spawned version = Run({program, "--version"});
  if (!version.started || version.output.empty()) return std::nullopt;
  return Anchor{program, version.output.substr(0, version.output.find('\n'))};
}

// One viewer search beside one anchor on the same file: both medians and the ratio.
void CompareSearch(bench::GoalReport& report, const std::string& figure, Bench& bench,
                   const ViewerKind& kind, int node, const std::string& file,
                   const std::optional<Anchor>& anchor, double limit, int runs) {
  if (!anchor) {
    report.fail(figure, "the anchor program is not installed");
    return;
  }
  std::vector<double> ours;
  std::vector<double> theirs;
  int shown = -1;
  std::string counted;
  for (int run = 0; run <= runs; ++run) {  // the first run of each only warms the page cache
    bench.keyboard.type(std::string(kSearchText) + "\r ");
    const double mine =
        Seconds([&] { SearchNodeFile(bench.platform, kind, bench.values.config, node); });
    shown = ResultRowsShown(bench, kind);
    Spawned answer;
    const double other = Seconds([&] {
      answer = Run({anchor->name, "-c", "-i", "-F", kSearchText, file});
    });
    counted = answer.output.substr(0, answer.output.find('\n'));
    if (run == 0) continue;
    ours.push_back(mine);
    theirs.push_back(other);
  }
  if (shown != 1 || counted != "1") {
    report.fail(figure, "the viewer showed " + std::to_string(shown) + " matches and " +
                            anchor->name + " counted '" + counted + "' (both must be 1)");
    return;
  }
  const double ourMedian = Median(ours);
  const double theirMedian = Median(theirs);
  std::printf("  %s: viewer %.1f ms on %u reading threads, %s %.1f ms (median of %d)\n",
              figure.c_str(), ourMedian * 1e3, NewestFirstBlocks::DefaultReaders(),
              anchor->version.c_str(), theirMedian * 1e3, runs);
  report.record(figure, ourMedian / theirMedian, "x", Goal::kAtMost, limit, anchor->version);
}

void NewestPageOfTheGigabyteLog(bench::GoalReport& report, Bench& bench) {
  bench.values.nodeCount = 2;
  std::vector<double> times;
  for (int run = 0; run < 50; ++run) {
    bench.values.selectedNode = "2";
    times.push_back(Seconds([&] { ViewCallerLog(bench.platform, bench.values); }));
  }
  report.record("caller_log_newest_page_1GB", Median(times) * 1e3, "ms", Goal::kUnder, 20);
}

// Takes the file out of the page cache: its dirty pages written first, then dropped. Nothing
// else of the machine's cache is touched.
void Evict(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + file);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// The share of the file's pages that are in the page cache now.
double ResidentShare(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return 1.0;
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return 1.0;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((size + page - 1) / page);
  double share = 1.0;
  if (::mincore(map, size, resident.data()) == 0) {
    const auto in = std::count_if(resident.begin(), resident.end(),
                                  [](unsigned char r) { return (r & 1) != 0; });
    share = static_cast<double>(in) / static_cast<double>(resident.size());
  }
  ::munmap(map, size);
  return share;
}

// The viewer's search of a file out of the page cache beside dd reading it out of the cache.
void ColdSearch(bench::GoalReport& report, Bench& bench, int node, const std::string& file) {
  const std::string figure = "caller_log_search_1GB_cold_vs_dd";
  std::vector<double> ours;
  std::vector<double> theirs;
  for (int run = 0; run < 3; ++run) {
    Evict(file);
    if (ResidentShare(file) > 0.05) {
      report.fail(figure, "the file stayed in the page cache after posix_fadvise DONTNEED");
      return;
    }
    Spawned copied;
    theirs.push_back(Seconds([&] { copied = Run({"dd", "if=" + file, "of=/dev/null", "bs=1M"}); }));
    if (!copied.started) {
      report.fail(figure, "dd is not installed");
      return;
    }
    Evict(file);
    bench.keyboard.type(std::string(kSearchText) + "\r ");
    ours.push_back(Seconds(
        [&] { SearchNodeFile(bench.platform, CallerLogKind(), bench.values.config, node); }));
    if (ResultRowsShown(bench, CallerLogKind()) != 1) {
      report.fail(figure, "the cold search did not show its one match");
      return;
    }
  }
  std::printf("  %s: viewer %.1f ms, dd %.1f ms (median of 3, each out of the page cache)\n",
              figure.c_str(), Median(ours) * 1e3, Median(theirs) * 1e3);
  report.record(figure, Median(ours) / Median(theirs), "x", Goal::kAtMost, 1.3, "dd bs=1M");
}

// On one processor of the affinity: how many readers a search starts, and how soon its first
// block is there.
void OnOneCore(bench::GoalReport& report, Bench& bench, const std::string& file) {
  cpu_set_t before;
  if (::sched_getaffinity(0, sizeof before, &before) != 0) {
    report.fail("search_readers_on_one_core", "sched_getaffinity failed");
    return;
  }
  int cpu = 0;
  while (!CPU_ISSET(cpu, &before)) ++cpu;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ::sched_setaffinity(0, sizeof one, &one);
  const unsigned readers = NewestFirstBlocks::DefaultReaders();
  constexpr int kRuns = 21;
  std::vector<double> times;
  times.reserve(kRuns);
  const auto nothing = [](const RecordReader::Block&) { return std::vector<std::size_t>{}; };
  for (int run = 0; run < kRuns; ++run) {
    times.push_back(Seconds([&] {
      NewestFirstBlocks blocks(bench.platform, file, 64, nothing, readers);
      blocks.next();
    }));
  }
  ::sched_setaffinity(0, sizeof before, &before);
  report.record("search_readers_on_one_core", readers, "threads", Goal::kAtMost, 1);
  report.record("search_first_block_on_one_core", Median(times) * 1e3, "ms", Goal::kUnder, 1);
}

int Main() {
  bench::GoalReport report;
  const std::filesystem::path directory = bench::MakeScratchDirectory();
  const std::optional<Anchor> ripgrep = FindAnchor("rg");
  const std::optional<Anchor> grep = FindAnchor("grep");
  {
    Bench bench;
    bench.values.config.line(config_line::kCallerLogPrefix) = (directory / "CALLER").string();
    bench.values.config.line(config_line::kChatDirectory) = directory.string() + "/";
    struct Case {
      const ViewerKind& kind;
      int node;
      std::uint64_t megabytes;
      const char* figure;
    } cases[] = {
        {CallerLogKind(), 1, 100, "caller_log_search_100MB_vs_rg"},
        {CallerLogKind(), 2, 1024, "caller_log_search_1GB_vs_rg"},
        {ChatFileKind(), 1, 100, "chat_search_100MB_vs_rg"},
        {ChatFileKind(), 2, 1024, "chat_search_1GB_vs_rg"},
    };
    for (const Case& c : cases) {
      const bool log = c.kind.file == ViewedFile::kCallerLog;
      const std::string file = log ? (directory / ("CALLER" + std::to_string(c.node))).string()
                                   : (directory / (std::to_string(c.node) + ".cht")).string();
      MakeFile(file, c.megabytes, log ? LogRecord : ChatRecord,
               log ? WithSearchTextInLog : WithSearchTextInChat);
      const int runs = c.megabytes > 100 ? 5 : 9;
      CompareSearch(report, c.figure, bench, c.kind, c.node, file, ripgrep, 1.0, runs);
      if (log && c.megabytes == 100) {
        CompareSearch(report, "caller_log_search_100MB_vs_grep", bench, c.kind, c.node, file, grep,
                      2.0, runs);
        OnOneCore(report, bench, file);
      }
      if (log && c.megabytes > 100) ColdSearch(report, bench, c.node, file);
    }
    NewestPageOfTheGigabyteLog(report, bench);
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  return report.exitCode();
}

}  // namespace
}  // namespace bellwort

int main() {
  try {
    return bellwort::Main();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "log_search_bench: %s\n", failure.what());
    return 2;
  }
}
