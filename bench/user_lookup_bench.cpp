// Speed of the name lookup: the last name of a 32,767-entry PCBNDX file, and a name that is
// not there (the whole file read), through the real lookup and file layer on a headless
// platform (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "config/configuration.h"
#include "monitor/users/users_file.h"
#include "platform/platform.h"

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
  bench::QuietDisplay display_;
  NoKeys keys_;
  bench::SteadyClock clock_;
  bench::SilentSpeaker speaker_;
  bench::NoPrinter printer_;
  bench::NoCommands commands_;
  DosPaths paths_;
  Platform platform_{Services{display_, keys_, clock_, speaker_, printer_, commands_, paths_}};
};

void LookUpLastOf32767(benchmark::State& state) {
  IndexBoard board;
  for (auto _ : state) {
    const auto found = LookUpUser(board.platform(), board.config, "zed 32767");
    if (found != kEntries) state.SkipWithError("the last entry was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(LookUpLastOf32767)->Unit(benchmark::kMillisecond);

void LookUpMissingAmong32767(benchmark::State& state) {
  IndexBoard board;
  for (auto _ : state) {
    const auto found = LookUpUser(board.platform(), board.config, "ZED 40000");
    if (found.has_value()) state.SkipWithError("a missing name was found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(LookUpMissingAmong32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bellwort

BENCHMARK_MAIN();
