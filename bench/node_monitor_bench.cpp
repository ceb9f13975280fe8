// Processor time of the node monitor at rest on a 250-node board: ten seconds of monitoring
// (a hundred passes of the loop, each with its reachability probe, and the reads and
// drawings every two seconds) on a headless platform whose clock moves by each wait.
// Goal: under 0.5 % of one core, that is under 50 ms for the ten seconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "monitor/nodemon/node_monitor.h"
#include "monitor/state/program_values.h"
#include "platform/platform.h"

namespace bellwort {
namespace {

constexpr int kNodes = 250;
constexpr double kMonitoredSeconds = 10.0;

class MovingClock : public Clock {
 public:
  double secondsSinceMidnight() override { return now; }
  void sleep(double seconds) override { now += seconds; }
  double now = 36000.0;
};

// No key until the monitored time is over, then ESC; every wait lets its time pass.
class IdleKeyboard : public Keyboard {
 public:
  explicit IdleKeyboard(MovingClock& clock) : clock_(clock) {}
  void start() { end_ = clock_.now + kMonitoredSeconds; }
  std::optional<Key> poll() override { return std::nullopt; }
  std::optional<Key> wait(int timeoutMs) override {
    if (clock_.now >= end_) return keys::Escape;
    clock_.now += timeoutMs / 1000.0;
    return std::nullopt;
  }

 private:
  MovingClock& clock_;
  double end_ = 0;
};

std::string Field(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

class Board {
 public:
  Board() {
    root_ = bench::MakeScratchDirectory();
    std::string bytes;
    for (int n = 1; n <= kNodes; ++n) {
      const bool busy = n % 3 != 0;
      bytes += Field(busy ? "T" : "", 2) + "01" +
               Field(busy ? "CALLER NUMBER " + std::to_string(n) : "", 25) +
               Field(busy ? "SOME CITY, ST" : "", 24);
    }
    std::ofstream(root_ / "USERNET.DAT", std::ios::binary) << bytes;
    values.config.line(3) = (root_ / "USERNET.DAT").string();
    values.callerSearchSwitch = 0;
    values.workingList.fill("NOBODY HERE");
  }
  ~Board() { std::filesystem::remove_all(root_); }

  Platform& platform() { return platform_; }
  IdleKeyboard& keyboard() { return keys_; }
  ProgramValues values;

 private:
  std::filesystem::path root_;
  bench::QuietDisplay display_;
  MovingClock clock_;
  IdleKeyboard keys_{clock_};
  bench::SilentSpeaker speaker_;
  bench::NoPrinter printer_;
  bench::NoCommands commands_;
  DosPaths paths_;
  Platform platform_{Services{display_, keys_, clock_, speaker_, printer_, commands_, paths_}};
};

void TenSecondsIdleOn250Nodes(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    board.keyboard().start();
    const int result = RunNodeMonitor(board.platform(), board.values);
    if (result != -2) state.SkipWithError("the node monitor did not end with ESC");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(TenSecondsIdleOn250Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bellwort

BENCHMARK_MAIN();
