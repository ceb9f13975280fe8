// PWRD: any line parses to a security level, and any file's lines make a printout.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "monitor/lists/security_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  fuzz::Input input(data, size);
  std::vector<std::string> lines;
  while (!input.empty() && lines.size() < 64) {
    const std::string line(input.until('\n'));
    ParseSecurityLevelLine(line);
    lines.push_back(line);
  }
  SecurityLevelPrintout(lines);
  return 0;
}
