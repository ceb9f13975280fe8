// SSRCH, the test of whether a search text occurs in a line: blanks around the search text
// do not count and only the letters a to z are folded to capitals; every other byte, code
// page 437 letters with accents included, must match exactly. FoldedSearch is the same test
// prepared once for a whole search, and can look through a block of records at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

// -1 when the search text occurs in the line, 0 when it does not.
std::int16_t SSRCH(std::string_view searchText, std::string_view line);

class FoldedSearch {
 public:
  explicit FoldedSearch(std::string_view searchText);

  // The search text as it is looked for: without its blanks, a to z folded.
  const std::string& needle() const { return needle_; }
  bool occursIn(std::string_view line) const;

  // The indexes of the records of a block (record i at bytes[i * recordSize]) in whose first
  // examinedLength bytes the search text occurs, in ascending order. Only the first present
  // bytes of the block are looked at.
  std::vector<std::size_t> matchingRecords(std::string_view bytes, std::size_t present,
                                           std::size_t recordSize, std::size_t examinedLength);

 private:
  std::string needle_;
  std::string folded_;  // the block being searched, folded
};

}  // namespace bellwort
