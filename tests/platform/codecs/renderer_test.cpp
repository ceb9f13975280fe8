// The renderer's frames, read back through a small model of a terminal that knows only the
// sequences the renderer may send and fails on any other control.
#include "platform/codecs/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/cp437.h"

namespace bellwort {
namespace {

// What a terminal shows after the bytes: glyphs, SGR colours, cursor, modes.
class TerminalModel {
 public:
  // The defaults are a cell nothing has touched. Colour 0 is no SGR colour the renderer sends, so
  // a test can tell such a cell from one blanked in attribute 0, which reads 30 on 40.
  struct Shown {
    char32_t glyph = U' ';
    int foreground = 0;  // SGR number, 0 for the terminal's default
    int background = 0;
    bool styled = false;  // bold, underline, blink, reverse or the like
  };

  TerminalModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

  // Modes, colours and cursor carry over from one call to the next, so frames can be fed one after
  // another. What is wrong goes into errors instead of failing at once, and the tests check that
  // list. An unknown lead byte ends the call, since its length is not known; a four-byte character
  // counts as one.
  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        // The index comes back past the whole sequence, so its digits and final letter are not
        // drawn as text.
        i = sequence(bytes, i);
        continue;
      }
      char32_t c = 0;
      int length = 1;
      if (byte < 0x80) {
        c = byte;
      } else if ((byte & 0xE0) == 0xC0) {
        c = byte & 0x1F;
        length = 2;
      } else if ((byte & 0xF0) == 0xE0) {
        c = byte & 0x0F;
        length = 3;
      } else {
        errors.push_back("bad UTF-8 lead byte");
        return;
      }
      // Each continuation byte adds six bits: E2 95 90 starts as 2, becomes 0x95 and then 0x2550,
      // the double horizontal line.
      for (int k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
      i += static_cast<std::size_t>(length);
      // Tested on the decoded character and not on the bytes, so a C1 control sent as two bytes,
      // such as C2 85, is caught too. It is noted and skipped without moving the cursor.
      if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        errors.push_back("control character " + std::to_string(static_cast<int>(c)));
        continue;
      }
      put(c);
    }
  }

  // Rows and columns count from 1, as in the cursor sequences: row 2, column 3 of 80 columns is
  // index 82. Nothing checks the range, so callers must stay on the screen.
  const Shown& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  std::u32string rowText(int row, int column, int count) const {
    std::u32string out;
    for (int k = 0; k < count; ++k) out += at(row, column + k).glyph;
    return out;
  }
  // Stands for a child's output. It sets the cell directly, red on white, and leaves cursor,
  // colours and modes alone, so the renderer's next bytes meet the state they would have met
  // anyway.
  void scribble(int row, int column, char32_t glyph) {
    cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)] = {glyph, 31, 47};
  }

  // These are the states before the renderer has sent anything: cursor shown, auto-wrap on. A test
  // that makes a model without feeding it start() has to turn autoWrap off itself, or each write
  // is an error.
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  bool autoWrap = true;
  bool synchronized = false;
  bool bracketedPaste = false;
  // The colours in force, copied into each cell written or erased from now on; cells already drawn
  // keep theirs.
  int foreground = 0;
  int background = 0;
  bool styled = false;
  // Modes a child may leave set; a cell written under any of them lands elsewhere.
  bool insertMode = false;
  bool originMode = false;
  bool scrollRegion = false;
  bool mouseReports = false;
  bool alternateScreen = false;
  bool applicationKeypad = false;
  std::vector<std::string> errors;

 private:
  // A write outside the screen is dropped, but one under a wrong mode is noted and still made, so
  // a test can see both the error and the cell.
  void put(char32_t c) {
    if (cursorRow < 1 || cursorRow > rows_ || cursorColumn < 1 || cursorColumn > columns_) {
      errors.push_back("write outside the screen");
      return;
    }
    if (autoWrap) errors.push_back("write with auto-wrap on");
    if (insertMode || originMode || scrollRegion) errors.push_back("write in a child's mode");
    cells_[static_cast<std::size_t>((cursorRow - 1) * columns_ + cursorColumn - 1)] = {
        c, foreground, background, styled};
    // With auto-wrap off the cursor stays in the last column, so a second character without a new
    // position would overwrite the first there.
    if (cursorColumn < columns_) ++cursorColumn;
  }

  // Takes the index of the ESC and returns that of the first byte after the sequence. ESC = and
  // ESC > are two bytes long; anything else must be a CSI sequence.
  std::size_t sequence(const std::string& bytes, std::size_t i) {
    if (i + 1 < bytes.size() && (bytes[i + 1] == '=' || bytes[i + 1] == '>')) {
      applicationKeypad = bytes[i + 1] == '=';
      return i + 2;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      errors.push_back("escape that is not CSI");
      return i + 1;
    }
    std::size_t k = i + 2;
    const bool privateMode = k < bytes.size() && bytes[k] == '?';
    if (privateMode) ++k;
    // Starting with one zero makes a missing parameter read as 0: "[m" gives {0}, the reset, and
    // "[5;10H" gives {5, 10}. Each semicolon opens the next number.
    std::vector<int> parameters{0};
    while (k < bytes.size() && ((bytes[k] >= '0' && bytes[k] <= '9') || bytes[k] == ';')) {
      if (bytes[k] == ';') {
        parameters.push_back(0);
      } else {
        parameters.back() = parameters.back() * 10 + (bytes[k] - '0');
      }
      ++k;
    }
    // No part of a sequence is kept for the next call, so a frame must hold its sequences whole.
    if (k >= bytes.size()) {
      errors.push_back("unfinished CSI");
      return k;
    }
    const char final = bytes[k];
    // Only insert mode is known without the question mark. Another number falls through the
    // branches below and ends as an unknown final.
    if (!privateMode && (final == 'h' || final == 'l') && parameters[0] == 4) {
      insertMode = final == 'h';
    } else if (!privateMode && final == 'r') {
      // "[5;10r" has two parameters and sets a region; a bare "[r" has one and takes it away.
      scrollRegion = parameters.size() > 1;
    } else if (privateMode && (final == 'h' || final == 'l')) {
      const bool on = final == 'h';
      // Just the first parameter is looked at, so each mode needs a sequence of its own.
      switch (parameters[0]) {
        case 6: originMode = on; break;
        case 7: autoWrap = on; break;
        case 25: cursorVisible = on; break;
        case 2026: synchronized = on; break;
        case 2004: bracketedPaste = on; break;
        case 1000:
        case 1002:
        case 1003:
        case 1006: mouseReports = on; break;
        case 1049:
          // The other screen has cells of its own; the main screen's come back as they were.
          if (on && !alternateScreen) {
            // Saved only when the alternate screen is not showing yet; a second 1049h would
            // otherwise overwrite the main screen's cells with the child's.
            mainCells_ = cells_;
            cells_.assign(cells_.size(), Shown{});
          } else if (!on && alternateScreen) {
            cells_ = mainCells_;
          }
          alternateScreen = on;
          break;
        default: errors.push_back("unknown mode " + std::to_string(parameters[0]));
      }
    } else if (final == 'H') {
      cursorRow = parameters[0];
      cursorColumn = parameters.size() > 1 ? parameters[1] : 1;
    } else if (final == 'J' && parameters[0] == 2) {
      // Erasing fills with the colours in force, so the renderer must set black on black before it
      // clears if the blanks are to be in attribute 0. The cursor does not move.
      for (Shown& cell : cells_) cell = {U' ', foreground, background};
    } else if (final == 'K' && parameters[0] == 0) {
      for (int column = cursorColumn; column <= columns_; ++column) {
        cells_[static_cast<std::size_t>((cursorRow - 1) * columns_ + column - 1)] = {
            U' ', foreground, background};
      }
    } else if (final == 'm') {
      // Parameters work from left to right, so "[1;31;42m" leaves a styled red on green, and a 0
      // in the list undoes what came before it.
      for (int p : parameters) {
        if (p == 0) {
          foreground = background = 0;
          styled = false;
        } else if (p >= 1 && p <= 9) {
          styled = true;  // only a child sends these
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
          foreground = p;
        } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
          background = p;
        } else {
          errors.push_back("unknown SGR " + std::to_string(p));
        }
      }
    } else {
      errors.push_back(std::string("unknown CSI final ") + final);
    }
    return k + 1;
  }

  int columns_;
  int rows_;
  std::vector<Shown> cells_;
  std::vector<Shown> mainCells_;  // while the alternate screen is shown
};

// A renderer and the model it drives, with the memory presented as the display does.
struct Screen {
  // The start sequences must reach the model before the first frame, since they turn auto-wrap
  // off. Presenting here uses up the full first drawing, so the frames a test sees later hold
  // changes only.
  explicit Screen(int columns = 80, int rows = 25)
      : renderer(columns, rows), model(columns, rows), memory(rows) {
    model.feed(renderer.start());
    present();
  }
  // The written marks are cleared after rendering, not before, because the renderer needs them to
  // know what the program wrote since the last frame. The bytes are returned so that a test can
  // compare them exactly.
  std::string present() {
    std::string frame = renderer.render(memory);
    model.feed(frame);
    memory.clearWritten();
    return frame;
  }
  // The low four bits of the attribute are the foreground and the high four the background: 0x1E
  // is yellow (93) on blue (44).
  void write(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    memory.setCell(VideoMemory::offsetOf(row, column), Cell{character, attribute});
  }
  Renderer renderer;
  TerminalModel model;
  VideoMemory memory;
};

// Going through unsigned char keeps a byte above 0x7F from turning into a huge code where char is
// signed.
std::u32string U(const std::string& ascii) {
  std::u32string out;
  for (char c : ascii) out += static_cast<char32_t>(static_cast<unsigned char>(c));
  return out;
}

TEST(Renderer, AChangedCellIsAllThatIsSentAndAnUnchangedFrameSendsNothing) {
  Screen screen;
  // The constructor has already presented this memory, so nothing differs any more.
  EXPECT_EQ(screen.present(), "");
  struct Case {
    const char* what;
    int row, column;
    std::uint8_t character, attribute;
    std::string expected;
  };
  // The order matters: each expected string builds on the colours and cursor the case before left.
  // 'Z' in 0x4E keeps foreground 14 (93) from the case above it, so only the background, 4, is
  // sent as 41. Row 9, column 1 needs its position again the second time, because drawing there
  // moved the cursor on.
  const std::vector<Case> cases = {
      // After the first frame the colours are 37;40 and the cursor's place is not known.
      {"a letter in the same colours", 5, 10, 'X', 7, "\x1b[5;10HX"},
      {"the next cell, cursor already there", 5, 11, 'Y', 7, "Y"},
      {"only the foreground changes", 5, 12, 'Z', 14, "\x1b[93mZ"},
      {"only the background changes", 5, 13, 'Z', 0x4E, "\x1b[41mZ"},
      {"both change", 9, 1, 0xCD, 0x1F, "\x1b[9;1H\x1b[97;44m\xe2\x95\x90"},
      {"same character, new colour", 9, 1, 0xCD, 0x9F, "\x1b[9;1H\x1b[104m\xe2\x95\x90"},
      {"a control byte is a glyph", 25, 80, 0x1B, 0x9F, "\x1b[25;80H\xe2\x86\x90"},
  };
  for (const Case& c : cases) {
    screen.write(c.row, c.column, c.character, c.attribute);
    // A frame with changes is wrapped in synchronized output; one without is empty and lacks even
    // the wrapping.
    EXPECT_EQ(screen.present(), "\x1b[?2026h" + c.expected + "\x1b[?2026l") << c.what;
    EXPECT_EQ(screen.present(), "") << c.what;
  }
  // Writing a cell with the value it already has sends nothing.
  screen.write(5, 10, 'X', 7);
  EXPECT_EQ(screen.present(), "");
  EXPECT_EQ(screen.model.at(5, 10).glyph, U'X');
  EXPECT_EQ(screen.model.at(9, 1).background, 104);
  EXPECT_TRUE(screen.model.errors.empty());
}

// CGA has blue in bit 0 and red in bit 2, ANSI the other way round: 6 (110) becomes 3 (011), so 33
// and 43. Bit 3 selects the bright range, 60 higher: 12 is red, 31, made 91.
TEST(Renderer, CgaColoursBecomeAnsiColoursWithBitsZeroAndTwoSwapped) {
  struct Case {
    int cga;
    int foreground, background;
  };
  const std::vector<Case> cases = {
      {0, 30, 40},   {1, 34, 44},   {2, 32, 42},   {3, 36, 46},   {4, 31, 41},   {5, 35, 45},
      {6, 33, 43},   {7, 37, 47},   {8, 90, 100},  {9, 94, 104},  {10, 92, 102}, {11, 96, 106},
      {12, 91, 101}, {13, 95, 105}, {14, 93, 103}, {15, 97, 107},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Renderer::ForegroundSgr(c.cga), c.foreground) << c.cga;
    EXPECT_EQ(Renderer::BackgroundSgr(c.cga), c.background) << c.cga;
  }
  // Through whole frames: the attributes of the screens, bit 7 as a bright background.
  Screen screen;
  // 0x8C splits into foreground 12 (91) and background 8 (100). The high bit gives a bright
  // background here, where the hardware could also have made it blink.
  const std::vector<std::pair<std::uint8_t, std::pair<int, int>>> attributes = {
      {14, {93, 40}},  {78, {93, 41}}, {15, {97, 40}},    {1, {34, 40}},
      {112, {30, 47}}, {30, {93, 44}}, {0xF0, {30, 107}}, {0x8C, {91, 100}},
  };
  int column = 1;
  for (const auto& [attribute, sgr] : attributes) screen.write(3, column++, 'A', attribute);
  screen.present();
  column = 1;
  for (const auto& [attribute, sgr] : attributes) {
    EXPECT_EQ(screen.model.at(3, column).foreground, sgr.first) << int{attribute};
    EXPECT_EQ(screen.model.at(3, column).background, sgr.second) << int{attribute};
    ++column;
  }
  EXPECT_TRUE(screen.model.errors.empty());
}

// A pair is the character in its low byte and the attribute in its high byte, 256 x 256 in all. At
// 2000 cells a screen that takes 33 frames, and the last holds 1536 pairs.
TEST(Renderer, EveryCharacterAndAttributeIsDrawnAsItsGlyphAndNeverAsAControl) {
  Screen screen;
  int pair = 0;
  while (pair < 65536) {
    const int first = pair;
    // In the last frame the cells past the final pair keep what the frame before gave them; the
    // check below stops at pair and does not look at them.
    for (int offset = 0; offset < 80 * 25 && pair < 65536; ++offset, ++pair) {
      screen.memory.setCell(
          static_cast<std::size_t>(offset),
          Cell{static_cast<std::uint8_t>(pair & 0xFF), static_cast<std::uint8_t>(pair >> 8)});
    }
    const std::string frame = screen.present();
    // Every ESC in the frame starts one of the renderer's CSI sequences; nothing else is a
    // control (C0, DEL, or C1 as a UTF-8 character).
    ASSERT_TRUE(screen.model.errors.empty())
        << screen.model.errors.front() << " near pair " << first;
    for (int p = first; p < pair; ++p) {
      // Undoes the filling above: pair 2085 lies in the second frame, where first is 2000, so
      // offset 85 is row 2, column 6.
      const int offset = p - first;
      const int row = offset / 80 + 1;
      const int column = offset % 80 + 1;
      const auto character = static_cast<std::uint8_t>(p & 0xFF);
      const int attribute = p >> 8;
      const TerminalModel::Shown& shown = screen.model.at(row, column);
      ASSERT_EQ(shown.glyph, Cp437Glyph(character)) << p;
      ASSERT_EQ(shown.foreground, Renderer::ForegroundSgr(attribute & 15)) << p;
      ASSERT_EQ(shown.background, Renderer::BackgroundSgr(attribute >> 4)) << p;
    }
  }
}

// While a child runs the renderer cannot know what the terminal shows, so afterwards a written
// cell must be sent even if its value is the old one, and an unwritten one must be left alone.
TEST(Renderer, AfterAChildOnlyTheCellsTheProgramWritesAreSent) {
  Screen screen;
  screen.write(2, 2, 'A', 7);
  screen.write(2, 3, 'B', 7);
  screen.write(2, 4, 'C', 7);
  screen.present();

  // Release comes before the child's output and reacquire after it. The colours go back to the
  // default here, which is why the frame below has to send 37;40 again.
  screen.model.feed(
      screen.renderer.release(screen.memory.cursorRow(), screen.memory.cursorColumn()));
  EXPECT_TRUE(screen.model.cursorVisible);
  EXPECT_TRUE(screen.model.autoWrap);
  EXPECT_EQ(screen.model.foreground, 0);
  // The child draws over the program's cells and elsewhere.
  screen.model.scribble(2, 2, U'x');
  screen.model.scribble(2, 3, U'y');
  screen.model.scribble(10, 10, U'z');
  screen.model.feed(screen.renderer.reacquire());
  EXPECT_FALSE(screen.model.cursorVisible);
  EXPECT_FALSE(screen.model.autoWrap);

  // Nothing written yet: nothing is sent, the child's screen stays.
  EXPECT_EQ(screen.present(), "");
  // The program writes one cell with the value it had before the child, and one new cell.
  screen.write(2, 2, 'A', 7);
  screen.write(11, 1, 'N', 7);
  const std::string frame = screen.present();
  // 'A' is sent although the memory held it before. 'N' has the same colours and so needs only its
  // position.
  EXPECT_EQ(frame, "\x1b[?2026h\x1b[2;2H\x1b[37;40mA\x1b[11;1HN\x1b[?2026l");
  // One cell of each kind: 'A' drawn again by the program, 'y' left by the child, 'C' touched by
  // neither since the release.
  EXPECT_EQ(screen.model.rowText(2, 2, 3), U"AyC");
  EXPECT_EQ(screen.model.at(10, 10).glyph, U'z');
  // Once sent, a cell is compared again as usual.
  screen.write(2, 2, 'A', 7);
  EXPECT_EQ(screen.present(), "");
  EXPECT_TRUE(screen.model.errors.empty());
}

// Insert mode, origin mode and a scrolling region show up through errors, because put() notes a
// write made under them. Styles, mouse reports, the alternate screen and the keypad have checks of
// their own.
TEST(Renderer, AfterAChildItsTextStylesAndModesAreGone) {
  struct Case {
    const char* what;
    std::string childLeaves;
  } cases[] = {
      {"underline, blink and reverse", "\x1b[4;5;7m"},
      {"bold and colours", "\x1b[1;31;42m"},
      {"insert mode", "\x1b[4h"},
      {"a scrolling region in origin mode", "\x1b[5;10r\x1b[?6h"},
      {"mouse reports", "\x1b[?1000h\x1b[?1006h"},
      {"the alternate screen and the keypad's application mode", "\x1b[?1049h\x1b="},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    screen.write(3, 3, 'A', 0x1E);
    screen.present();
    screen.model.feed(screen.renderer.release(1, 1));
    screen.model.feed(c.childLeaves);
    // Reacquire has to undo modes it was never told about, so the renderer resets them whether or
    // not the child set them; the last case shows that this does no harm when there is nothing to
    // undo.
    screen.model.feed(screen.renderer.reacquire());
    screen.write(3, 3, 'B', 0x1E);
    screen.write(3, 4, 'C', 0x1E);
    screen.present();
    for (int column : {3, 4}) {
      const TerminalModel::Shown& shown = screen.model.at(3, column);
      EXPECT_FALSE(shown.styled) << column;
      EXPECT_EQ(shown.foreground, 93);
      EXPECT_EQ(shown.background, 44);
    }
    EXPECT_EQ(screen.model.rowText(3, 3, 2), U"BC");
    EXPECT_FALSE(screen.model.mouseReports);
    EXPECT_FALSE(screen.model.alternateScreen);
    EXPECT_FALSE(screen.model.applicationKeypad);
    EXPECT_TRUE(screen.model.errors.empty());
  }
}

// The memory has no cells past column 80, so no write by the program could ever repair them;
// reacquire itself must blank them.
TEST(Renderer, AfterAChildTheColumnsBeyondTheScreenAreBlankAgain) {
  struct Case {
    int columns;
    int rows;
  } cases[] = {{132, 40}, {81, 25}, {80, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    Screen screen(c.columns, c.rows);
    screen.model.feed(screen.renderer.release(1, 1));
    // The child writes across the whole terminal.
    for (int row = 1; row <= c.rows; ++row) {
      for (int column = 1; column <= c.columns; ++column) screen.model.scribble(row, column, U'z');
    }
    screen.model.feed(screen.renderer.reacquire());
    for (int row = 1; row <= c.rows; ++row) {
      // The program's 80 columns keep what the child left until the program writes them.
      EXPECT_EQ(screen.model.rowText(row, 1, 80), std::u32string(80, U'z')) << row;
      // At 80 columns this loop does not run, and the case shows only that reacquire erased
      // nothing of the child's.
      for (int column = 81; column <= c.columns; ++column) {
        const TerminalModel::Shown& shown = screen.model.at(row, column);
        EXPECT_EQ(shown.glyph, U' ') << row << "," << column;
        EXPECT_EQ(shown.foreground, 30);
        EXPECT_EQ(shown.background, 40);
      }
    }
    EXPECT_TRUE(screen.model.errors.empty());
  }
}

TEST(Renderer, CursorShowsOnlyWhenTheMemorySaysAndIsLeftWhereTheProgramPutIt) {
  Screen screen;
  EXPECT_FALSE(screen.model.cursorVisible);
  screen.memory.setCursor(7, 12);
  screen.memory.showCursor(true);
  // No cell has changed, yet a cursor that moved or appeared is enough for a frame. It is placed
  // first and shown after, so it does not flash at its old place.
  EXPECT_EQ(screen.present(), "\x1b[?2026h\x1b[7;12H\x1b[?25h\x1b[?2026l");
  EXPECT_TRUE(screen.model.cursorVisible);
  // Drawing hides it first and puts it back after.
  screen.write(1, 1, 'Q', 7);
  EXPECT_EQ(screen.present(), "\x1b[?2026h\x1b[?25l\x1b[1;1HQ\x1b[7;12H\x1b[?25h\x1b[?2026l");
  screen.memory.showCursor(false);
  // Hiding needs no position, as the cursor's place does not matter while it is not seen.
  EXPECT_EQ(screen.present(), "\x1b[?2026h\x1b[?25l\x1b[?2026l");
  // The end: cursor at the program's place, shown, modes back.
  screen.memory.setCursor(6, 1);
  screen.model.feed(
      screen.renderer.release(screen.memory.cursorRow(), screen.memory.cursorColumn()));
  EXPECT_EQ(screen.model.cursorRow, 6);
  EXPECT_EQ(screen.model.cursorColumn, 1);
  EXPECT_TRUE(screen.model.cursorVisible);
  EXPECT_TRUE(screen.model.autoWrap);
  EXPECT_FALSE(screen.model.bracketedPaste);
  EXPECT_EQ(screen.model.at(1, 1).glyph, U'Q');
  EXPECT_TRUE(screen.model.errors.empty());
}

TEST(Renderer, SmallTerminalsGetANoticeAndWideOnesKeepTheRightBlank) {
  Screen screen(100, 30);
  for (int row = 1; row <= 30; ++row) screen.write(row, 80, 'R', 0x1E);
  screen.present();
  for (int row = 1; row <= 30; ++row) {
    EXPECT_EQ(screen.model.at(row, 80).glyph, U'R') << row;
    EXPECT_EQ(screen.model.rowText(row, 81, 20), std::u32string(20, U' ')) << row;
    EXPECT_EQ(screen.model.at(row, 81).background, 40) << row;
  }

  // Shrunk below 80 x 25: the notice, once, and none of the memory.
  screen.renderer.setSize(79, 25);
  // Rendered directly, not through present(): the screen's own model is 100 columns wide and would
  // not match the new size.
  const std::string notice = screen.renderer.render(screen.memory);
  TerminalModel small(79, 25);
  small.autoWrap = false;
  small.feed(notice);
  EXPECT_EQ(small.rowText(1, 1, 52), U("Bellwort needs a terminal of at least 80 x 25 cells."));
  // The trailing space is part of the check: the line must end after the full stop.
  EXPECT_EQ(small.rowText(2, 1, 22), U("This one has 79 x 25. "));
  // The memory has an 'R' in column 80 of each row and the notice has no capital R, so a single
  // one would mean that cells had been sent.
  EXPECT_EQ(notice.find('R'), std::string::npos);
  EXPECT_EQ(screen.renderer.render(screen.memory), "");
  EXPECT_TRUE(small.errors.empty());

  // Grown again: cleared and drawn whole.
  screen.renderer.setSize(80, 25);
  // A fresh, empty model, so each 'R' found in it must come from this one frame, although the
  // memory has not changed since it was first drawn.
  TerminalModel again(80, 25);
  again.autoWrap = false;
  again.feed(screen.renderer.render(screen.memory));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(again.at(row, 80).glyph, U'R') << row;
  EXPECT_EQ(again.at(1, 80).foreground, 93);
  EXPECT_TRUE(again.errors.empty());
}

// Beside the 80 columns and below the rows the memory has, the terminal shows blanks in
// attribute 0 (black on black), never its own background (white on xterm and urxvt), after
// the start and after every resize, and an unchanged frame still sends nothing.
TEST(Renderer, BesideAndBelowTheScreenAreBlanksInAttributeZero) {
  struct Case {
    int columns;
    int rows;
    int memoryRows;
  } cases[] = {{100, 30, 25}, {81, 25, 25}, {132, 50, 50}, {80, 40, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Renderer renderer(c.columns, c.rows);
    VideoMemory memory(c.memoryRows);
    for (int row = 1; row <= c.memoryRows; ++row) {
      memory.setCell(VideoMemory::offsetOf(row, 80), Cell{'R', 0x1E});
    }
    // The second pass sets the size it already has. The new model starts in default colours, so it
    // passes only if setSize() makes the renderer draw everything again, blanks included.
    for (const bool resized : {false, true}) {
      TerminalModel model(c.columns, c.rows);
      model.autoWrap = false;
      if (resized) {
        renderer.setSize(c.columns, c.rows);
      } else {
        model.feed(renderer.start());
      }
      model.feed(renderer.render(memory));
      for (int row = 1; row <= c.rows; ++row) {
        // In the memory's rows only the columns from 81 on are checked, below them the whole row.
        // For 80 x 40 with 25 rows, that is nothing in rows 1 to 25 and all 80 columns in rows 26
        // to 40.
        const int from = row <= c.memoryRows ? VideoMemory::kColumns + 1 : 1;
        for (int column = from; column <= c.columns; ++column) {
          const TerminalModel::Shown& shown = model.at(row, column);
          ASSERT_EQ(shown.glyph, U' ') << row << "," << column;
          ASSERT_EQ(shown.foreground, 30) << row << "," << column;
          ASSERT_EQ(shown.background, 40) << row << "," << column;
        }
        if (row <= c.memoryRows) {
          EXPECT_EQ(model.at(row, 80).glyph, U'R') << row;
        }
      }
      EXPECT_TRUE(model.errors.empty());
      // As present() does: with the marks gone and nothing changed, the next frame must be empty.
      memory.clearWritten();
      EXPECT_EQ(renderer.render(memory), "");
    }
  }
}

TEST(Renderer, GivenBackAtTheTooSmallNoticeTheTerminalIsLeftClean) {
  Screen screen(80, 25);
  screen.write(1, 1, 'Q', 7);
  screen.present();
  screen.renderer.setSize(80, 20);
  TerminalModel small(80, 20);
  small.autoWrap = false;
  small.feed(screen.renderer.render(screen.memory));
  ASSERT_TRUE(screen.renderer.noticeShown());
  ASSERT_EQ(small.rowText(1, 1, 8), U("Bellwort"));
  // The place given is ignored while the notice shows: the notice is wiped and the cursor goes to
  // the top left. Background 0 below also means that the colours were reset before the wiping, not
  // after.
  small.feed(screen.renderer.release(12, 30));
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(small.rowText(row, 1, 80), std::u32string(80, U' ')) << row;
    EXPECT_EQ(small.at(row, 1).background, 0) << "the shell's own colours";
  }
  EXPECT_EQ(small.cursorRow, 1);
  EXPECT_EQ(small.cursorColumn, 1);
  EXPECT_TRUE(small.cursorVisible);
  EXPECT_TRUE(small.autoWrap);
  EXPECT_TRUE(small.errors.empty());

  // A screen that is showing stays, with the cursor where the program put it.
  Screen shown(80, 25);
  shown.write(1, 1, 'Q', 7);
  shown.present();
  shown.model.feed(shown.renderer.release(12, 30));
  EXPECT_EQ(shown.model.at(1, 1).glyph, U'Q');
  EXPECT_EQ(shown.model.cursorRow, 12);
  EXPECT_EQ(shown.model.cursorColumn, 30);
}

// Writes bytes into page 0 from (row, column) on.
void Put(VideoMemory& memory, int row, int column, std::string_view bytes) {
  for (const char c : bytes) {
    memory.setCharacter(VideoMemory::offsetOf(row, column++), static_cast<std::uint8_t>(c));
  }
}

// The configuration error screen: a double frame over rows 1 to 5 with its title and text.
VideoMemory ConfigurationErrorScreen() {
  VideoMemory memory(25);
  Put(memory, 1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB");
  for (int row = 2; row <= 4; ++row) {
    Put(memory, row, 1, "\xBA");
    Put(memory, row, 80, "\xBA");
  }
  Put(memory, 5, 1, "\xC8" + std::string(78, '\xCD') + "\xBC");
  // Written after the frame because it replaces part of the top line: 25 characters from column 28
  // to 52.
  Put(memory, 1, 28, "[ BELLWORT CONFIG ERROR ]");
  Put(memory, 3, 8, " BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT");
  return memory;
}

// Told on a terminal narrower than the screen, an end screen is its text lines without the
// frame, each broken between words to the width; on 80 columns it is the screen as it stands.
TEST(ScreenText, NarrowerThanTheScreenTheTextWithoutItsFrame) {
  // The empty row between title and text stays as one empty line, while the empty row after the
  // text is dropped. At width 40 the line breaks after "Please", at 34 characters, since " Create"
  // would make 41. At width 10 "BELLWORT.CFG" is longer than a line and is cut after ten
  // characters.
  const VideoMemory memory = ConfigurationErrorScreen();
  struct Case {
    int width;
    std::string text;
  } cases[] = {
      {40,
       "[ BELLWORT CONFIG ERROR ]\n\nBELLWORT.CFG File Not Found Please\nCreate One And ReRun "
       "BELLWORT\n"},
      {79,
       "[ BELLWORT CONFIG ERROR ]\n\nBELLWORT.CFG File Not Found Please Create One And ReRun "
       "BELLWORT\n"},
      {10,
       "[ BELLWORT\nCONFIG\nERROR ]\n\nBELLWORT.C\nFG File\nNot Found\nPlease\nCreate One\nAnd "
       "ReRun\nBELLWORT\n"},
  };
  for (const Case& c : cases) {
    const std::string text = Renderer::ScreenText(memory, c.width);
    EXPECT_EQ(text, c.text) << c.width;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      // The length leaves out the line break. Without the frame the text is plain ASCII, so bytes
      // and columns are the same count.
      EXPECT_LE(end - start, static_cast<std::size_t>(c.width)) << c.width;
      start = end + 1;
    }
  }
  // 80 columns, or a width not known: the frame stays, in its glyphs.
  for (const int width : {80, 0}) {
    const std::string text = Renderer::ScreenText(memory, width);
    // Finding the corner at position 0 means the text begins with it; the comparison is on its
    // UTF-8 bytes.
    EXPECT_EQ(text.rfind("\u2554", 0), 0u) << width;
    // Seven spaces: columns 2 to 7 are empty and the text put at column 8 begins with a space of
    // its own.
    EXPECT_NE(text.find("\u2551       BELLWORT.CFG File Not Found"), std::string::npos) << width;
    // Five lines for rows 1 to 5; the twenty empty rows below them are not told.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << width;
  }
}

}  // namespace
}  // namespace bellwort
