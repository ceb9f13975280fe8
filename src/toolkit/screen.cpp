/*
 * Writes characters and attributes into video memory by turning a page, row and column into one
 * linear cell offset. Rows and columns count from 1 and pages from 0; an invalid page makes a
 * drawing call do nothing, and an offset below zero drops that cell alone. Boxes, frames and
 * centred text are all built on the same cell writes. The remaining functions work on plain
 * values: the display height, name comparison, centring and shortening of text.
 */
#include "toolkit/screen.h"

#include <algorithm>
#include <utility>

namespace bellwort {

namespace {

constexpr std::size_t kPageStride = VideoMemory::kPageCells;

bool ValidPage(int page) {
  return page >= 0 && page < VideoMemory::kPages;
}

// Cells before the start of video memory have no offset; writes to them are dropped.
long CellOffset(int page, int row, int column) {
  // Rows are 80 cells apart whatever the row count.
  return static_cast<long>(row - 1) * VideoMemory::kColumns + (column - 1) +
         static_cast<long>(page) * static_cast<long>(kPageStride);
}

// The sign is tested before the cast, since a negative offset would become a huge index.
void PutCell(VideoMemory& video, long offset, Cell cell) {
  if (offset >= 0) video.setCell(static_cast<std::size_t>(offset), cell);
}

struct BoxCharacters {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Styles 1 to 4 are the CP437 line sets: single, double, double across with single sides, and
// single across with double sides. Any other style draws the whole frame with its low byte as the
// character, so 42 gives a frame of asterisks.
BoxCharacters BoxCharactersOfStyle(int style) {
  switch (style) {
    case 1: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case 2: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case 3: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case 4: return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
    default: {
      const auto c = static_cast<std::uint8_t>(style & 0xFF);
      return {c, c, c, c, c, c};
    }
  }
}

}  // namespace

void PrintAt(VideoMemory& video, std::string_view text, int page, int row, int column,
             int attribute) {
  if (!ValidPage(page)) return;
  long offset = CellOffset(page, row, column);
  const auto attributeByte = static_cast<std::uint8_t>(attribute & 0xFF);
  for (char c : text) {
    if (c == '\0') break;
    PutCell(video, offset++, Cell{static_cast<std::uint8_t>(c), attributeByte});
  }
}

void DrawBox(VideoMemory& video, int fill, int style, int attribute, int page, int top, int left,
             int bottom, int right) {
  if (!ValidPage(page)) return;
  // Corners may come in either order; the loops below count upward and rely on this.
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  const BoxCharacters box = BoxCharactersOfStyle(style);
  const auto a = static_cast<std::uint8_t>(attribute & 0xFF);
  const int savedRow = video.cursorRow();
  const int savedColumn = video.cursorColumn();

  auto put = [&](int row, int column, std::uint8_t character) {
    PutCell(video, CellOffset(page, row, column), Cell{character, a});
  };
  auto edge = [&](int row, std::uint8_t leftCorner, std::uint8_t rightCorner) {
    put(row, left, leftCorner);
    // A box one column wide has only its left side, so the right corner must not overwrite the
    // left one.
    if (right != left) {
      for (int column = left + 1; column < right; ++column) put(row, column, box.horizontal);
      put(row, right, rightCorner);
    }
  };

  edge(top, box.topLeft, box.topRight);
  // A box of a single row is its top edge alone.
  if (bottom == top) return;
  const auto fillAttribute = static_cast<std::uint8_t>(fill & 0xFF);
  for (int row = top + 1; row < bottom; ++row) {
    put(row, left, box.vertical);
    if (right != left) {
      if (fill != 0) {
        for (int column = left + 1; column < right; ++column) {
          PutCell(video, CellOffset(page, row, column), Cell{' ', fillAttribute});
        }
      }
      put(row, right, box.vertical);
    }
  }
  edge(bottom, box.bottomLeft, box.bottomRight);
  video.setCursor(savedRow, savedColumn);
}

// bottom comes before top in the parameters here, the reverse of DrawBox.
void DrawFullWidthFrame(VideoMemory& video, int bottom, int top, int fill) {
  DrawBox(video, fill, 2, attr::kFrame, 0, top, 1, bottom, 80);
}

void SetAttributes(VideoMemory& video, int page, int row, int column, int attribute, int count) {
  if (!ValidPage(page) || count <= 0) return;
  const long start = CellOffset(page, row, column);
  for (long offset = start; offset < start + count; ++offset) {
    if (offset >= 0) {
      video.setAttribute(static_cast<std::size_t>(offset),
                         static_cast<std::uint8_t>(attribute & 0xFF));
    }
  }
}

int ScreenHeight(Platform& platform) {
  return std::max(platform.displayRows(), 25);
}

// Returns 0 for a match, 1 when the subject sorts after the pattern and -1 when it sorts before.
// Since only the shorter length counts, "AB" and "ABC" match either way round.
int MatchPrefix(int mode, std::string_view pattern, std::string_view subject) {
  const std::size_t k = std::min(pattern.size(), subject.size());
  // An empty pattern matches everything, but an empty subject does not match a pattern that has
  // text.
  if (k == 0) return pattern.empty() ? 0 : 1;
  auto fold = [mode](char c) {
    if (mode == 0 && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
  };
  for (std::size_t i = 0; i < k; ++i) {
    if (pattern[i] == '?') continue;
    // Bytes compare as signed, so CP437 characters from 0x80 up sort before the ASCII ones.
    const auto p = static_cast<signed char>(fold(pattern[i]));
    const auto s = static_cast<signed char>(fold(subject[i]));
    if (p != s) return s > p ? 1 : -1;
  }
  return 0;
}

// A text of 5 characters gives 75 / 2 = 37. The two centring rules can differ by one column, so
// they are not interchangeable.
int CentredColumn(std::size_t length) {
  return (80 - static_cast<int>(length)) / 2;
}

int CentredColumnEven(std::size_t length) {
  const int twice = 80 - static_cast<int>(length);  // the column is twice / 2
  if (twice % 2 == 0) return twice / 2;
  // An odd numerator leaves exactly a half: take the even neighbour.
  const int down = (twice - 1) / 2;
  // For length 5, twice is 75 and down is 37, which is odd, so the column is 38; for length 7, 73
  // gives 36, which stays.
  return down % 2 == 0 ? down : down + 1;
}

void PrintCentred(VideoMemory& video, std::string_view text, int row, int attribute) {
  PrintAt(video, text, 0, row, CentredColumn(text.size()), attribute);
}

std::string EndWithin(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  // Without this, width - 1 would wrap round and substr would throw.
  if (width == 0) return {};
  // "ABCDEFGH" in a width of 5 becomes the cut mark followed by "EFGH".
  return static_cast<char>(kCutMark) + std::string(text.substr(text.size() - (width - 1)));
}

}  // namespace bellwort
