// The caller search list: any bytes read as ten names, and a list written and read again is
// the same list.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "settings/caller_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  testing::FakePlatform& board = fuzz::Board();
  board.writeFile("LIST.CAL", std::string(reinterpret_cast<const char*>(data), size));
  const CallerList list = ReadCallerList(board.platform(), "C:\\LIST.CAL");
  fuzz::Require(list.linesRead <= kCallerListNames, "at most ten names are read");
  if (!list.complete()) return 0;
  fuzz::Require(WriteCallerList(board.platform(), "C:\\SAVED.CAL", list.names).ok, "saved");
  const CallerList again = ReadCallerList(board.platform(), "C:\\SAVED.CAL");
  fuzz::Require(again.names == list.names, "read back whole");
  return 0;
}
