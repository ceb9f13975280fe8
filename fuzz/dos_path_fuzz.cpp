// DOS names resolved through the drive mapping, against a few real folders: anything either
// resolves to a native path or names its DOS error.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/files/dos_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  testing::FakePlatform& board = fuzz::Board();
  static const bool ready = [&board] {
    board.writeFile("PCB/MAIN/USERNET.DAT", "");
    board.writeFile("PCB/GEN/Pcbstats.Dat", "");
    board.paths.mapDrive('D', (board.root() / "PCB").string());
    return true;
  }();
  (void)ready;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const ResolvedPath path = board.paths.resolve(name);
  fuzz::Require(path.error != 0 || !path.native.empty() || name.empty(),
                "a resolved name has a native path");
  fuzz::Require(path.error >= 0 && path.error < 256, "a DOS error is a DOS error code");
  return 0;
}
