// The linear text-mode video memory that every screen writes into: 80 columns of
// (code page 437 byte, attribute) cells, page p starting at cell p * 2048, and the
// console cursor. The display renders it; tests inspect it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bellwort {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class VideoMemory {
 public:
  static constexpr int kColumns = 80;
  static constexpr std::size_t kPageCells = 2048;
  static constexpr int kPages = 4;

  explicit VideoMemory(int rows = 25);

  int rows() const { return rows_; }
  // The display's row count changed; contents are kept.
  void setRows(int rows);

  std::size_t cellCount() const { return cells_.size(); }
  // Out-of-range offsets read as a blank and are ignored on write.
  Cell cell(std::size_t offset) const;
  void setCell(std::size_t offset, Cell value);
  void setCharacter(std::size_t offset, std::uint8_t character);
  void setAttribute(std::size_t offset, std::uint8_t attribute);

  // Page 0, rows and columns counted from 1.
  static std::size_t offsetOf(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
  }
  Cell at(int row, int column) const { return cell(offsetOf(row, column)); }
  // The characters of a run of cells on page 0 as bytes.
  std::string text(int row, int column, int count) const;

  // Console cursor (rows and columns from 1) and whether it shows.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursor(int row, int column);
  void showCursor(bool visible) { cursorVisible_ = visible; }

  // Attribute that console output and clearing use (BASIC's COLOR).
  std::uint8_t textAttribute() const { return textAttribute_; }
  void setTextAttribute(std::uint8_t attribute) { textAttribute_ = attribute; }

  // Cells written since the last takeWritten(); the renderer needs them after a
  // child program has drawn on the terminal behind the memory's back.
  bool written(std::size_t offset) const { return offset < written_.size() && written_[offset]; }
  void clearWritten();

 private:
  void resizeStorage();

  int rows_;
  std::vector<Cell> cells_;
  std::vector<bool> written_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  std::uint8_t textAttribute_ = 7;
};

}  // namespace bellwort
