// BELLWORT.CFG and the command-line override: the input up to its first NUL is the file, the
// rest the command tail. The override changes line 3 alone, to no more than the tail holds.
#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  fuzz::Input input(data, size);
  testing::FakePlatform& board = fuzz::Board();
  board.writeFile("BELLWORT.CFG", std::string(input.until('\0')));
  const std::string tail(input.rest());
  Configuration config;
  try {
    ReadConfiguration(board.platform(), config);
  } catch (const RuntimeFailure&) {
    return 0;  // too few lines: the configuration error
  }
  const Configuration read = config;
  ApplyCommandLineOverride(config, tail);
  for (int line = 1; line <= kConfigurationLines; ++line) {
    if (line != config_line::kNodeStatusFile) {
      fuzz::Require(config.line(line) == read.line(line), "only line 3 is overridden");
    }
  }
  fuzz::Require(
      config.line(config_line::kNodeStatusFile) == read.line(config_line::kNodeStatusFile) ||
          config.line(config_line::kNodeStatusFile).size() <= tail.size(),
      "line 3 comes from the tail");
  return 0;
}
