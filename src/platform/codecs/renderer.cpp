#include "platform/codecs/renderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/codecs/blanks.h"
#include "platform/codecs/cp437.h"
#include "platform/codecs/terminal_modes.h"

namespace bellwort {

namespace {

using terminal_mode::kBeginFrame;
using terminal_mode::kClearScreen;
using terminal_mode::kCsi;
using terminal_mode::kEndFrame;
using terminal_mode::kHideCursor;
using terminal_mode::kResetColours;
using terminal_mode::kShowCursor;

// CGA numbers its colour bits blue 1, green 2, red 4; ANSI red 1, green 2, blue 4.
int AnsiColour(int cgaColour) {
  return ((cgaColour & 1) << 2) | (cgaColour & 2) | ((cgaColour & 4) >> 2);
}

}  // namespace

Renderer::Renderer(int columns, int rows) {
  setSize(columns, rows);
}

int Renderer::ForegroundSgr(int cgaColour) {
  return ((cgaColour & 8) != 0 ? 90 : 30) + AnsiColour(cgaColour & 7);
}

int Renderer::BackgroundSgr(int cgaColour) {
  return ((cgaColour & 8) != 0 ? 100 : 40) + AnsiColour(cgaColour & 7);
}

void Renderer::setSize(int columns, int rows) {
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  const auto cells = static_cast<std::size_t>(rows_) * VideoMemory::kColumns;
  shown_.assign(cells, Cell{});
  state_.assign(cells, CellState::Unknown);
  clearPending_ = true;
  noticeShown_ = false;
  blankBesidePending_ = true;
}

void Renderer::resetCells(CellState state) {
  std::fill(state_.begin(), state_.end(), state);
}

std::string Renderer::start() {
  resetCells(CellState::Unknown);
  clearPending_ = false;
  blankBesidePending_ = true;
  cursorRow_ = cursorColumn_ = -1;
  foreground_ = background_ = -1;
  cursorShown_ = false;
  return std::string(terminal_mode::kTake.data()) + terminal_mode::kClearScreen;
}

void Renderer::moveTo(std::string& out, int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  out += kCsi + std::to_string(row) + ';' + std::to_string(column) + 'H';
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Renderer::setColours(std::string& out, std::uint8_t attribute) {
  const int foreground = ForegroundSgr(attribute & 0x0F);
  const int background = BackgroundSgr(attribute >> 4);
  if (foreground == foreground_ && background == background_) return;
  out += kCsi;
  if (foreground != foreground_) out += std::to_string(foreground);
  if (background != background_) {
    if (foreground != foreground_) out += ';';
    out += std::to_string(background);
  }
  out += 'm';
  foreground_ = foreground;
  background_ = background;
}

void Renderer::blankBesideScreen(std::string& out) {
  if (columns_ <= VideoMemory::kColumns) return;
  setColours(out, 0);
  const std::string blanks(static_cast<std::size_t>(columns_ - VideoMemory::kColumns), ' ');
  for (int row = 1; row <= rows_; ++row) {
    moveTo(out, row, VideoMemory::kColumns + 1);
    out += blanks;
    // With auto-wrap off the cursor stays on the last column.
    cursorRow_ = cursorColumn_ = -1;
  }
}

std::string Renderer::notice() const {
  const std::string lines[] = {
      "Bellwort needs a terminal of at least 80 x 25 cells.",
      "This one has " + std::to_string(columns_) + " x " + std::to_string(rows_) + ".",
      "Please make the window larger.",
  };
  std::string out = std::string(kBeginFrame) + kHideCursor + kResetColours + kClearScreen;
  for (int row = 1; row <= rows_ && row <= 3; ++row) {
    const std::string& line = lines[row - 1];
    out += kCsi + std::to_string(row) + ";1H";
    out += line.substr(0, static_cast<std::size_t>(columns_));
  }
  return out + kEndFrame;
}

std::string Renderer::render(const VideoMemory& memory) {
  if (!fits()) {
    if (noticeShown_) return {};
    noticeShown_ = true;
    cursorRow_ = cursorColumn_ = -1;
    foreground_ = background_ = -1;
    cursorShown_ = false;
    resetCells(CellState::Unknown);
    clearPending_ = true;
    return notice();
  }
  return frame(memory);
}

int Renderer::RowsInUse(const VideoMemory& memory) {
  // The shell's prompt comes where the cursor is: it must be on the terminal too.
  const int used = memory.cursorRow();
  for (int row = memory.rows(); row > used; --row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const std::uint8_t character = memory.at(row, column).character;
      if (character != ' ' && character != 0) return row;
    }
  }
  return used;
}

bool Renderer::fitsEnd(const VideoMemory& memory) const {
  return fits() || (columns_ >= kMinimumColumns && RowsInUse(memory) <= rows_);
}

std::string Renderer::renderEnd(const VideoMemory& memory) {
  if (fits()) return render(memory);
  if (!fitsEnd(memory)) return {};
  return frame(memory);
}

namespace {

// The line and box drawing glyphs of code page 437 (0xB3 to 0xDA): a screen's frames.
bool IsFrameCharacter(std::uint8_t character) {
  return character >= 0xB3 && character <= 0xDA;
}

// A row's characters without its frame, blanks at both ends dropped.
std::string RowWithoutFrame(const VideoMemory& memory, int row) {
  std::string text;
  for (int column = 1; column <= VideoMemory::kColumns; ++column) {
    const std::uint8_t character = memory.at(row, column).character;
    text += character == 0 || IsFrameCharacter(character) ? ' ' : static_cast<char>(character);
  }
  return std::string(TrimBlanks(text));
}

// The words of a line on lines of at most width characters, broken between words; a word
// longer than a line is cut where the line ends.
std::vector<std::string> WrappedBetweenWords(const std::string& text, std::size_t width) {
  if (text.size() <= width) return {text};
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, end - start);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    while (line.size() + word.size() > width) {
      const std::size_t room = width - line.size();
      lines.push_back(line + word.substr(0, room));
      line.clear();
      word.erase(0, room);
    }
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Glyphs(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) text += Cp437GlyphUtf8(static_cast<std::uint8_t>(c));
  return text;
}

}  // namespace

std::string Renderer::ScreenText(const VideoMemory& memory, int width) {
  // A width of 0 is a terminal that did not say its size: the screen goes as it is.
  if (width > 0 && width < kMinimumColumns) return TextWithoutFrames(memory, width);
  std::string text;
  std::string blankLines;  // kept back until a row with text follows them
  for (int row = 1; row <= memory.rows(); ++row) {
    std::string line;
    std::size_t kept = 0;  // bytes up to the last cell that is not a blank
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const std::uint8_t character = memory.at(row, column).character;
      line += Cp437GlyphUtf8(character == 0 ? ' ' : character);
      if (character != ' ' && character != 0) kept = line.size();
    }
    if (kept == 0) {
      blankLines += '\n';
      continue;
    }
    line.resize(kept);
    text += blankLines + line + '\n';
    blankLines.clear();
  }
  return text;
}

std::string Renderer::TextWithoutFrames(const VideoMemory& memory, int width) {
  std::string text;
  bool blankBefore = false;  // one empty line between parts, none at the start
  for (int row = 1; row <= memory.rows(); ++row) {
    const std::string line = RowWithoutFrame(memory, row);
    if (line.empty()) {
      blankBefore = !text.empty();
      continue;
    }
    if (blankBefore) text += '\n';
    blankBefore = false;
    for (const std::string& part : WrappedBetweenWords(line, static_cast<std::size_t>(width))) {
      text += Glyphs(part) + '\n';
    }
  }
  return text;
}

std::string Renderer::frame(const VideoMemory& memory) {
  std::string body;
  bool drawing = false;
  if (clearPending_) {
    body += kResetColours;
    body += kClearScreen;
    foreground_ = background_ = -1;
    clearPending_ = false;
    noticeShown_ = false;
    blankBesidePending_ = true;
  }
  if (blankBesidePending_) {
    if (columns_ > VideoMemory::kColumns) {
      if (cursorShown_) body += kHideCursor;
      cursorShown_ = false;
      drawing = true;
    }
    blankBesideScreen(body);
    blankBesidePending_ = false;
  }
  // Rows the memory does not have (the terminal grew taller than the program knows yet).
  constexpr Cell kBeyondMemory{' ', 0};
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const std::size_t offset = VideoMemory::offsetOf(row, column);
      const Cell cell = row <= memory.rows() ? memory.cell(offset) : kBeyondMemory;
      const CellState state = state_[offset];
      const bool send = state == CellState::Unknown ||
                        (state == CellState::Shown && shown_[offset] != cell) ||
                        (state == CellState::LeftAlone && memory.written(offset));
      if (!send) continue;
      if (!drawing) {
        // A cursor that jumped about while the cells are written would flicker.
        if (cursorShown_) body += kHideCursor;
        cursorShown_ = false;
        drawing = true;
      }
      moveTo(body, row, column);
      setColours(body, cell.attribute);
      body += Cp437GlyphUtf8(cell.character);
      shown_[offset] = cell;
      state_[offset] = CellState::Shown;
      // With auto-wrap off the cursor stays on the last column, so its place is only known
      // for the columns before it.
      if (column < VideoMemory::kColumns) {
        ++cursorColumn_;
      } else {
        cursorRow_ = cursorColumn_ = -1;
      }
    }
  }

  std::string cursor;
  if (memory.cursorVisible()) {
    const int row = std::min(memory.cursorRow(), rows_);
    const int column = memory.cursorColumn();
    moveTo(cursor, row, column);
    if (!cursorShown_) {
      cursor += kShowCursor;
      cursorShown_ = true;
    }
  } else if (cursorShown_) {
    cursor += kHideCursor;
    cursorShown_ = false;
  }
  if (body.empty() && cursor.empty()) return {};
  return kBeginFrame + body + cursor + kEndFrame;
}

std::string Renderer::release(int cursorRow, int cursorColumn) {
  std::string out;
  if (noticeShown_) {
    out += kResetColours;
    out += kClearScreen;
    cursorRow_ = cursorColumn_ = -1;
    cursorRow = cursorColumn = 1;
  }
  moveTo(out, std::clamp(cursorRow, 1, rows_), std::clamp(cursorColumn, 1, columns_));
  out += terminal_mode::kGiveBack.data();
  cursorShown_ = true;
  foreground_ = background_ = -1;
  return out;
}

std::string Renderer::reacquire() {
  if (!clearPending_ && !noticeShown_) resetCells(CellState::LeftAlone);
  cursorRow_ = cursorColumn_ = -1;
  foreground_ = background_ = -1;
  cursorShown_ = false;
  // A child may have left the alternate screen on, whose cells go when it is left, or bold,
  // underline, reverse or blink, which the program's colours alone would never switch off,
  // or insert mode, a scrolling region or origin mode, under which the cells would not land
  // where the program puts them, or mouse reporting or the keypad's application mode, whose
  // reports and keys would not arrive as the keys the program knows.
  std::string out = "\x1b[?1049l\x1b>" + std::string(terminal_mode::kTake.data()) +
                    "\x1b[4l\x1b[?6l\x1b[r\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";
  // The program never writes past its 80 columns, so what a child left there on a wider
  // terminal would stand beside every later screen.
  blankBesideScreen(out);
  return out;
}

}  // namespace bellwort
