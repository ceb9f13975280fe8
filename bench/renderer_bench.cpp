// Terminal output of the renderer. Goal: a refresh in which only the node monitor's reads
// counter changes sends well under 100 bytes; also the time of a frame that redraws every
// cell of a 50-row screen.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/renderer.h"

namespace bellwort {
namespace {

void FillScreen(VideoMemory& memory, int seed) {
  for (int row = 1; row <= memory.rows(); ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const auto character = static_cast<std::uint8_t>(0x20 + (row * 7 + column + seed) % 0xDF);
      const auto attribute = static_cast<std::uint8_t>((row + seed) % 2 == 0 ? 14 : 11);
      memory.setCell(VideoMemory::offsetOf(row, column), Cell{character, attribute});
    }
  }
}

void BM_ReadsCounterRefresh(benchmark::State& state) {
  Renderer renderer(80, 25);
  VideoMemory memory(25);
  renderer.start();
  FillScreen(memory, 0);
  renderer.render(memory);
  memory.clearWritten();
  long reads = 10000;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string counter = std::to_string(++reads);
    for (std::size_t i = 0; i < counter.size(); ++i) {
      memory.setCell(VideoMemory::offsetOf(2, 72 + static_cast<int>(i)),
                     Cell{static_cast<std::uint8_t>(counter[i]), 15});
    }
    const std::string frame = renderer.render(memory);
    memory.clearWritten();
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadsCounterRefresh);

void BM_FullRepaint50Rows(benchmark::State& state) {
  Renderer renderer(80, 50);
  VideoMemory memory(50);
  renderer.start();
  int seed = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    FillScreen(memory, ++seed);
    const std::string frame = renderer.render(memory);
    memory.clearWritten();
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint50Rows);

}  // namespace
}  // namespace bellwort

BENCHMARK_MAIN();
