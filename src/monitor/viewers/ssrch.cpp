#include "monitor/viewers/ssrch.h"

#include <string.h>

#include <algorithm>
#include <cstring>

namespace bellwort {

namespace {

inline char foldLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Eight bytes at a time, since a search folds every byte of the file: a byte below 128
// whose low seven bits lie in a to z loses its 0x20 bit.
std::uint64_t foldWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const std::uint64_t heptets = word & ~kHighBits;
  const std::uint64_t fromA = heptets + kOnes * (0x80 - 'a');
  const std::uint64_t pastZ = heptets + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t letters = fromA & ~pastZ & ~word & kHighBits;
  return word ^ (letters >> 2);
}

void foldInto(std::string_view from, std::string& to) {
  to.resize(from.size());
  std::size_t i = 0;
  for (; i + 8 <= from.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, from.data() + i, 8);
    word = foldWord(word);
    std::memcpy(to.data() + i, &word, 8);
  }
  for (; i < from.size(); ++i) to[i] = foldLetter(from[i]);
}

std::string_view withoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Where needle first occurs in haystack from position from on; npos when it does not.
std::size_t findFrom(std::string_view haystack, std::size_t from, std::string_view needle) {
  if (from >= haystack.size()) return std::string_view::npos;
  const void* hit =
      ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
  if (hit == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
}

}  // namespace

std::int16_t SSRCH(std::string_view searchText, std::string_view line) {
  return FoldedSearch(searchText).occursIn(line) ? -1 : 0;
}

FoldedSearch::FoldedSearch(std::string_view searchText) {
  foldInto(withoutBlanks(searchText), needle_);
}

bool FoldedSearch::occursIn(std::string_view line) const {
  if (needle_.empty()) return !line.empty();
  if (needle_.size() > line.size()) return false;
  std::string folded;
  foldInto(line, folded);
  return findFrom(folded, 0, needle_) != std::string_view::npos;
}

std::vector<std::size_t> FoldedSearch::matchingRecords(std::string_view bytes, std::size_t present,
                                                       std::size_t recordSize,
                                                       std::size_t examinedLength) {
  std::vector<std::size_t> matches;
  const std::size_t records = (std::min(present, bytes.size()) + recordSize - 1) / recordSize;
  if (needle_.empty()) {
    for (std::size_t i = 0; i < records; ++i) matches.push_back(i);
    return matches;
  }
  if (needle_.size() > examinedLength) return matches;
  foldInto(bytes.substr(0, std::min(present, bytes.size())), folded_);
  std::size_t position = 0;
  for (;;) {
    position = findFrom(folded_, position, needle_);
    if (position == std::string_view::npos) break;
    const std::size_t record = position / recordSize;
    const std::size_t column = position % recordSize;
    if (column + needle_.size() <= examinedLength) {
      matches.push_back(record);
      position = (record + 1) * recordSize;  // one match is enough for a record
    } else {
      // A hit running into the end bytes or the next record does not count; the next
      // record's own matches start at its first byte.
      position = column < examinedLength ? position + 1 : (record + 1) * recordSize;
    }
  }
  return matches;
}

}  // namespace bellwort
