// A name looked up in a PCBNDX index file of any bytes: the first byte picks how much of the
// input is the name, the rest is the index file. A name is found only in an index that holds
// a record for it (the empty name is user 0 without looking).
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/configuration.h"
#include "fuzz_support.h"
#include "monitor/users/users_file.h"
#include "toolkit/basic_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  fuzz::Input input(data, size);
  const std::size_t nameLength = input.byte() % 32;
  std::string name;
  for (std::size_t i = 0; i < nameLength && !input.empty(); ++i) {
    name += static_cast<char>(input.byte());
  }
  const std::string_view index = input.rest();
  testing::FakePlatform& board = fuzz::Board();
  Configuration config;
  // The index of this name's letter holds the input; no other is left from an earlier run.
  std::filesystem::remove_all(board.root() / "index");
  const std::string fileName = IndexFileName("", name);
  const bool written = !fileName.empty() && fileName.find_first_of("/\\:") == std::string::npos;
  if (written) board.writeFile("index/" + fileName, std::string(index));
  config.line(config_line::kIndexDirectory) = "C:\\INDEX\\";
  try {
    const auto found = LookUpUser(board.platform(), config, name);
    fuzz::Require(!found || name.empty() || (written && index.size() * 2 >= kIndexRecordSize),
                  "found only in an index of at least half a record");
  } catch (const RuntimeFailure&) {
    // Every name has one of the 26 index files, and a missing one reads as empty.
    fuzz::Require(false, "no lookup fails");
  }
  return 0;
}
