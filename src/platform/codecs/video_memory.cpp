/*
 * Keeps the cells and their written marks in two vectors of equal length, so one bounds check on
 * an offset serves both. A setter marks its cell even when the value stays the same, and the mark
 * lasts until clearWritten().
 */
#include "platform/codecs/video_memory.h"

#include <algorithm>

namespace bellwort {

VideoMemory::VideoMemory(int rows) : rows_(std::max(rows, 1)) {
  resizeStorage();
}

void VideoMemory::setRows(int rows) {
  rows_ = std::max(rows, 1);
  resizeStorage();
}

// Storage only grows, so rows hidden by a smaller count reappear unchanged later. The four pages
// take 8192 cells, enough for 102 rows; 103 rows need 8240 and enlarge it.
void VideoMemory::resizeStorage() {
  const std::size_t needed =
      std::max(kPageCells * kPages, static_cast<std::size_t>(rows_) * kColumns);
  if (cells_.size() < needed) {
    cells_.resize(needed, Cell{' ', 7});
    // New cells count as written.
    written_.resize(needed, true);
  }
}

Cell VideoMemory::cell(std::size_t offset) const {
  return offset < cells_.size() ? cells_[offset] : Cell{};
}

void VideoMemory::setCell(std::size_t offset, Cell value) {
  if (offset >= cells_.size()) return;
  cells_[offset] = value;
  written_[offset] = true;
}

void VideoMemory::setCharacter(std::size_t offset, std::uint8_t character) {
  if (offset >= cells_.size()) return;
  cells_[offset].character = character;
  written_[offset] = true;
}

void VideoMemory::setAttribute(std::size_t offset, std::uint8_t attribute) {
  if (offset >= cells_.size()) return;
  cells_[offset].attribute = attribute;
  written_[offset] = true;
}

std::string VideoMemory::text(int row, int column, int count) const {
  std::string out;
  const std::size_t start = offsetOf(row, column);
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(cell(start + i).character));
  return out;
}

void VideoMemory::setCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorColumn_ = std::clamp(column, 1, kColumns);
}

void VideoMemory::clearWritten() {
  std::fill(written_.begin(), written_.end(), false);
}

}  // namespace bellwort
