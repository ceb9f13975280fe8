// The line entry: any typed keys give a line of at most 255 characters, and any line gives
// one value or a refusal.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "toolkit/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  const std::string typed(reinterpret_cast<const char*>(data), size);
  if (const auto value = ParseEntryValue(typed)) {
    fuzz::Require(value->size() <= typed.size(), "a value is part of its line");
  }
  testing::FakePlatform& board = fuzz::Board();
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    board.keys.push(data[i] == 0 ? Key::Extended(data[i + 1]) : Key::Char(data[i]));
  }
  board.keys.push(keys::Enter);
  const std::string line = ReadLine(board.platform());
  fuzz::Require(line.size() <= 255, "a line holds at most 255 characters");
  while (!board.keys.empty()) board.keys.poll();
  return 0;
}
