/*
 * Finds a search text in raw bytes by trimming and folding the text once and folding the searched
 * bytes only as they are compared. find() works out two probe bytes and hands them to an AVX2,
 * SSE2 or scalar scan; each scan confirms a candidate with FoldsTo, and the vector scans leave
 * their last positions to the scalar one. occursIn() and matchingRecords() both rest on find(),
 * the latter turning positions back into records and fields. The search object is not changed by a
 * search, so one can serve any number of blocks.
 */
#include "monitor/viewers/ssrch.h"

#include <algorithm>
#include <cstring>

#include "platform/codecs/blanks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace bellwort {

namespace {

// Bytes from 0x80 up fail the range test whether char is signed or not, so they pass through
// unchanged.
inline char FoldLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldLetter(c);
  return folded;
}

// Whether the bytes at text fold to the needle.
bool FoldsTo(const char* text, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (FoldLetter(text[i]) != needle[i]) return false;
  }
  return true;
}

// A byte of the needle as the scan tests it: a letter matches either case, so the scan sets
// the 0x20 bit of the byte it reads and compares with the small letter; any other byte must
// be equal.
struct ProbeByte {
  std::uint8_t caseBit;
  std::uint8_t wanted;
};

// Takes a folded byte, so only capitals need the letter case. 'E' (0x45) gives {0x20, 0x65}, which
// just 0x45 and 0x65 satisfy; '1' (0x31) gives {0, 0x31} and matches itself alone.
ProbeByte ProbeFor(char folded) {
  const auto byte = static_cast<std::uint8_t>(folded);
  const bool letter = byte >= 'A' && byte <= 'Z';
  return letter ? ProbeByte{0x20, static_cast<std::uint8_t>(byte | 0x20)} : ProbeByte{0, byte};
}

// The scan tests two bytes of the needle at every position, its first and its last, and
// compares the whole needle only where both agree; text where that happens often enough to
// matter is rare in logs.
struct Probes {
  ProbeByte first;
  ProbeByte last;
  // Distance from the needle's first byte to its last, its length less one; 0 for a one-byte
  // needle, where both probes test the same byte.
  std::size_t lastOffset;
};

std::size_t FindScalar(std::string_view haystack, std::size_t from, std::string_view needle,
                       const Probes& probes) {
  const char* data = haystack.data();
  // The bound adds to p instead of subtracting from the size, so a haystack shorter than the
  // needle ends the loop at once instead of wrapping around.
  for (std::size_t p = from; p + needle.size() <= haystack.size(); ++p) {
    const auto head = static_cast<std::uint8_t>(data[p]);
    const auto tail = static_cast<std::uint8_t>(data[p + probes.lastOffset]);
    if ((head | probes.first.caseBit) == probes.first.wanted &&
        (tail | probes.last.caseBit) == probes.last.wanted && FoldsTo(data + p, needle)) {
      return p;
    }
  }
  return std::string_view::npos;
}

#if defined(__x86_64__)

// The positions among the 32 from text on where both probe bytes agree with the needle.
__attribute__((target("avx2"))) inline __m256i Avx2Candidates(const char* text,
                                                              std::size_t lastOffset,
                                                              __m256i firstBit, __m256i firstWanted,
                                                              __m256i lastBit, __m256i lastWanted) {
  // Unaligned loads, since a scan may start at any byte. Byte i of tails lies lastOffset after
  // byte i of heads, so both belong to a match starting at text + i.
  const __m256i heads = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
  const __m256i tails = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + lastOffset));
  return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(heads, firstBit), firstWanted),
                          _mm256_cmpeq_epi8(_mm256_or_si256(tails, lastBit), lastWanted));
}

// The first of the candidates from p on that folds to the whole needle; npos when none does.
__attribute__((target("avx2"))) inline std::size_t Avx2Confirmed(const char* data, std::size_t p,
                                                                 __m256i candidates,
                                                                 std::string_view needle) {
  // Bit i of the mask stands for position p + i. Taking the lowest set bit and then clearing it
  // tries positions in ascending order, which makes the first confirmed one the earliest; the test
  // for zero also keeps __builtin_ctz from its undefined case.
  for (auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(candidates)); bits != 0;
       bits &= bits - 1) {
    const auto bit = static_cast<std::size_t>(__builtin_ctz(bits));
    if (FoldsTo(data + p + bit, needle)) return p + bit;
  }
  return std::string_view::npos;
}

// 32 positions a step with AVX2 where the processor has it, else 16 with SSE2, which every
// x86-64 processor has; what is left at the end goes through the scalar scan.
__attribute__((target("avx2"))) std::size_t FindAvx2(std::string_view haystack, std::size_t from,
                                                     std::string_view needle,
                                                     const Probes& probes) {
  const char* data = haystack.data();
  const __m256i firstBit = _mm256_set1_epi8(static_cast<char>(probes.first.caseBit));
  const __m256i firstWanted = _mm256_set1_epi8(static_cast<char>(probes.first.wanted));
  const __m256i lastBit = _mm256_set1_epi8(static_cast<char>(probes.last.caseBit));
  const __m256i lastWanted = _mm256_set1_epi8(static_cast<char>(probes.last.wanted));
  const std::size_t lastOffset = probes.lastOffset;
  std::size_t p = from;
  // Two steps at a time, tested together: candidates are rare, so most pairs cost one test.
  for (; p + lastOffset + 64 <= haystack.size(); p += 64) {
    const __m256i low =
        Avx2Candidates(data + p, lastOffset, firstBit, firstWanted, lastBit, lastWanted);
    const __m256i high =
        Avx2Candidates(data + p + 32, lastOffset, firstBit, firstWanted, lastBit, lastWanted);
    const __m256i either = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(either, either)) continue;
    // The low half must be confirmed before the high half, or a later match could be returned
    // ahead of an earlier one.
    if (const std::size_t found = Avx2Confirmed(data, p, low, needle);
        found != std::string_view::npos) {
      return found;
    }
    if (const std::size_t found = Avx2Confirmed(data, p + 32, high, needle);
        found != std::string_view::npos) {
      return found;
    }
  }
  for (; p + lastOffset + 32 <= haystack.size(); p += 32) {
    const __m256i both =
        Avx2Candidates(data + p, lastOffset, firstBit, firstWanted, lastBit, lastWanted);
    if (const std::size_t found = Avx2Confirmed(data, p, both, needle);
        found != std::string_view::npos) {
      return found;
    }
  }
  return FindScalar(haystack, p, needle, probes);
}

// The same scan at 16 positions a step; the mask fills only the low 16 bits of candidates.
std::size_t FindSse2(std::string_view haystack, std::size_t from, std::string_view needle,
                     const Probes& probes) {
  const char* data = haystack.data();
  const __m128i firstBit = _mm_set1_epi8(static_cast<char>(probes.first.caseBit));
  const __m128i firstWanted = _mm_set1_epi8(static_cast<char>(probes.first.wanted));
  const __m128i lastBit = _mm_set1_epi8(static_cast<char>(probes.last.caseBit));
  const __m128i lastWanted = _mm_set1_epi8(static_cast<char>(probes.last.wanted));
  std::size_t p = from;
  for (; p + probes.lastOffset + 16 <= haystack.size(); p += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
    const __m128i tails =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + probes.lastOffset));
    const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, firstBit), firstWanted),
                                       _mm_cmpeq_epi8(_mm_or_si128(tails, lastBit), lastWanted));
    auto candidates = static_cast<std::uint32_t>(_mm_movemask_epi8(both));
    while (candidates != 0) {
      const auto bit = static_cast<std::size_t>(__builtin_ctz(candidates));
      if (FoldsTo(data + p + bit, needle)) return p + bit;
      candidates &= candidates - 1;
    }
  }
  return FindScalar(haystack, p, needle, probes);
}

// The processor is asked once and the answer kept. FindAvx2 may be called only after this returns
// true, as its instructions fault on a processor without them.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

// Prepares the search text anew on every call; a caller with many lines to test does better to
// keep one FoldedSearch.
std::int16_t SSRCH(std::string_view searchText, std::string_view line) {
  return FoldedSearch(searchText).occursIn(line) ? -1 : 0;
}

// A search text of nothing but blanks leaves an empty needle, which the methods below treat as a
// case of its own.
FoldedSearch::FoldedSearch(std::string_view searchText, ScanWidth width)
    : needle_(Folded(TrimBlanks(searchText))), width_(width) {}

std::size_t FoldedSearch::find(std::string_view haystack, std::size_t from) const {
  // An empty needle matches at from itself while a byte is left there. Leaving here also keeps
  // front() and back() below from being called on an empty string.
  if (needle_.empty()) return from < haystack.size() ? from : std::string_view::npos;
  // from is compared first so that the subtraction cannot wrap: from 12 in 10 bytes must give
  // npos, not a huge remainder.
  if (from >= haystack.size() || haystack.size() - from < needle_.size()) {
    return std::string_view::npos;
  }
  const Probes probes{ProbeFor(needle_.front()), ProbeFor(needle_.back()), needle_.size() - 1};
#if defined(__x86_64__)
  // Without AVX2 the widest scan falls through to SSE2.
  if (width_ == ScanWidth::kWidest && HasAvx2()) return FindAvx2(haystack, from, needle_, probes);
  if (width_ != ScanWidth::kScalar) return FindSse2(haystack, from, needle_, probes);
#endif
  return FindScalar(haystack, from, needle_, probes);
}

bool FoldedSearch::occursIn(std::string_view line) const {
  // Agrees with find(), which gives 0 for a line with bytes in it and npos for an empty one.
  if (needle_.empty()) return !line.empty();
  return find(line, 0) != std::string_view::npos;
}

std::vector<std::size_t> FoldedSearch::matchingRecords(std::string_view bytes, std::size_t present,
                                                       std::size_t recordSize,
                                                       std::span<const RecordField> fields) const {
  std::vector<std::size_t> matches;
  const std::string_view examined = bytes.substr(0, std::min(present, bytes.size()));
  // Rounds up so that a record cut short by the end of the file still counts: 100 bytes of 64-byte
  // records make 2. recordSize must not be 0.
  const std::size_t records = (examined.size() + recordSize - 1) / recordSize;
  if (needle_.empty()) {
    for (std::size_t i = 0; i < records; ++i) matches.push_back(i);
    return matches;
  }
  // Position 165 with 80-byte records is record 2, column 5. A hit that runs over into the next
  // record is found as well, but the field test turns it down.
  for (std::size_t position = find(examined, 0); position != std::string_view::npos;) {
    const std::size_t record = position / recordSize;
    const std::string_view bytesOfRecord = examined.substr(record * recordSize, recordSize);
    const std::size_t column = position - record * recordSize;
    const bool inAField = std::any_of(fields.begin(), fields.end(), [&](const RecordField& field) {
      // A cut-short last record may end before the field starts, where substr would throw.
      if (field.offset >= bytesOfRecord.size()) return false;
      std::string_view text = bytesOfRecord.substr(field.offset, field.length);
      std::size_t start = field.offset;
      if (field.trimmed) {
        const std::size_t lead = text.find_first_not_of(' ');
        if (lead == std::string_view::npos) return false;
        text = TrimBlanks(text);
        start += lead;
      }
      // The hit must lie wholly inside the field. A trimmed field at offset 5 holding "  SYSOP
      // " has start 7 and size 5, so "SOP" at column 9 ends at 12 and is accepted.
      return column >= start && column + needle_.size() <= start + text.size();
    });
    if (inAField) {
      matches.push_back(record);  // one match is enough for a record
      // Skipping to the next record keeps the indexes ascending and free of duplicates; past the
      // last record find() returns npos.
      position = find(examined, (record + 1) * recordSize);
    } else {
      // Goes on by one byte, not by the needle's length, because an overlapping hit may fit: with
      // "AAA" from column 17 and a field at 18, "AA" fails at 17 and matches at 18.
      position = find(examined, position + 1);
    }
  }
  return matches;
}

}  // namespace bellwort
