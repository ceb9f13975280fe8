// SSRCH, the test of whether a search text occurs in a line: blanks around the search text
// do not count and only the letters a to z are folded to capitals; every other byte, code
// page 437 letters with accents included, must match exactly. FoldedSearch is the same test
// prepared once for a whole search, and can look through a block of records at a time
// without forming its lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

// -1 when the search text occurs in the line, 0 when it does not.
std::int16_t SSRCH(std::string_view searchText, std::string_view line);

// Where a record's examined line comes from: a field of the record, taken whole or without
// the blanks at its ends.
struct RecordField {
  std::size_t offset;
  std::size_t length;
  bool trimmed;
};

class FoldedSearch {
 public:
  // How wide a step the scan takes: the widest the processor offers, or narrower ones, so the
  // tests can check that every width finds the same.
  enum class ScanWidth { kWidest, kSse2, kScalar };

  explicit FoldedSearch(std::string_view searchText, ScanWidth width = ScanWidth::kWidest);

  // The search text as it is looked for: without its blanks, a to z folded.
  const std::string& needle() const { return needle_; }
  bool occursIn(std::string_view line) const;

  // The first position from from on where the search text occurs in haystack, folding its
  // letters as it goes; npos when it does not.
  std::size_t find(std::string_view haystack, std::size_t from) const;

  // The indexes of the records of a block (record i at bytes[i * recordSize]) in which the
  // search text occurs inside one of the fields, in ascending order. Only the first present
  // bytes of the block are looked at, and the block is never copied or folded.
  std::vector<std::size_t> matchingRecords(std::string_view bytes, std::size_t present,
                                           std::size_t recordSize,
                                           std::span<const RecordField> fields) const;

 private:
  std::string needle_;
  ScanWidth width_;
};

}  // namespace bellwort
