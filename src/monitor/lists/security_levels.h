// The security level list (F5): the lines of PCBoard's PWRD file as level, time allowed and
// K-bytes allowed, seventeen to a page, and their printout in blocks of 66 lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

struct SecurityLevel {
  // Whole numbers as the file states them; PCBoard keeps them in 16 bits, but a field past
  // that range is shown as written rather than wrapped into a value the file never held.
  std::int64_t level = 0;
  std::int64_t timeAllowed = 0;
  std::int64_t kbytesAllowed = 0;
  friend bool operator==(const SecurityLevel&, const SecurityLevel&) = default;
};

// The three numbers of a PWRD line: fields 2, 3 and 4 of its comma-separated fields, each the
// number its text begins with, rounded halves to even. Field 1 is the password, whatever it
// holds, and is never read; a line without a comma has no numbers (0, 0, 0).
SecurityLevel ParseSecurityLevelLine(std::string_view line);

// The printout of the file's lines, each printed line without its CR LF: the title, an empty
// line and the column heading, then the data lines with the heading repeated after every 63.
std::vector<std::string> SecurityLevelPrintout(const std::vector<std::string>& fileLines);

}  // namespace bellwort
