// The menu definition file: any bytes read as a menu, and a menu written and read again is
// the same menu.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "settings/menu_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  testing::FakePlatform& board = fuzz::Board();
  board.writeFile("MENU.DEF", std::string(reinterpret_cast<const char*>(data), size));
  const MenuDefinition menu = ReadMenuDefinition(board.platform(), "C:\\MENU.DEF");
  fuzz::Require(menu.linesRead <= kMenuDefinitionLines, "at most 41 lines are read");
  if (!menu.complete()) return 0;
  fuzz::Require(WriteMenuDefinition(board.platform(), "C:\\SAVED.DEF", menu).ok, "saved");
  const MenuDefinition again = ReadMenuDefinition(board.platform(), "C:\\SAVED.DEF");
  fuzz::Require(again.title == menu.title && again.entries == menu.entries, "read back whole");
  return 0;
}
