// Turns the video memory into the bytes a terminal needs to show it, sending only what
// changed since the last frame. It writes nothing itself, so what it sends can be checked
// byte for byte; the terminal hands the bytes to the tty in one write per frame.
//
// Every cell is drawn as its code page 437 glyph, so no byte of the memory can ever reach the
// terminal as a control: the only escapes in the output are the renderer's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/video_memory.h"

namespace bellwort {

class Renderer {
 public:
  static constexpr int kMinimumColumns = VideoMemory::kColumns;
  static constexpr int kMinimumRows = 25;

  Renderer(int columns, int rows);

  // The terminal's size changed: the whole screen is cleared and drawn again.
  void setSize(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool fits() const { return columns_ >= kMinimumColumns && rows_ >= kMinimumRows; }
  // The too-small notice stands on the terminal.
  bool noticeShown() const { return noticeShown_; }

  // Taking the terminal over: auto-wrap off, cursor hidden, bracketed paste on, and the whole
  // terminal cleared; the first frame then draws every cell. Every frame that follows a clear
  // also draws the cells beside the 80 columns and below the memory's rows as blanks in
  // attribute 0, so the terminal's own background shows nowhere, as on the PC's screen.
  std::string start();
  // The frame that brings the terminal up to the memory; empty when nothing changed. A
  // terminal too small to hold the screen gets a notice instead, until it grows.
  std::string render(const VideoMemory& memory);
  // The last frame before the program ends. On a terminal too small for the program's screens
  // the end screen (a failure's few rows) is drawn all the same when its rows and the cursor
  // fit; fitsEnd() says whether they do. Otherwise nothing is sent.
  std::string renderEnd(const VideoMemory& memory);
  bool fitsEnd(const VideoMemory& memory) const;
  // Rows from the first that hold a character other than a blank, or the cursor.
  static int RowsInUse(const VideoMemory& memory);
  // The rows up to the last with text as lines of glyphs without trailing blanks: the screen
  // as text, for a terminal that cannot show it; empty for a blank screen. For a terminal
  // narrower than the screen, its text lines without the frames, each wrapped between words
  // to the width (TextWithoutFrames).
  static std::string ScreenText(const VideoMemory& memory, int width = kMinimumColumns);
  // The text of each row without the line and box glyphs and the blanks at its ends, broken
  // between words onto lines of at most width glyphs; rows with no text between two with
  // text become one empty line.
  static std::string TextWithoutFrames(const VideoMemory& memory, int width);
  // Giving the terminal back (to a child or at the end): cursor shown where the program put
  // it, colours reset, auto-wrap on, bracketed paste off. The screen stays as it is, but for
  // the too-small notice, which is cleared away with the cursor put home: the shell's prompt
  // would otherwise be written over it.
  std::string release(int cursorRow, int cursorColumn);
  // Taking it back after a child: the child may have drawn anywhere, so from now on a cell is
  // sent only once the program writes it, and what the child left stays until then; the
  // columns beyond the 80 of the screen are blanked at once.
  std::string reacquire();

  // The SGR colour numbers of a CGA colour (0-15): 30-37/90-97 and 40-47/100-107.
  static int ForegroundSgr(int cgaColour);
  static int BackgroundSgr(int cgaColour);

 private:
  enum class CellState : std::uint8_t {
    Shown,      // the terminal shows shown_[i]
    Unknown,    // must be sent
    LeftAlone,  // a child's leftover: sent when the program writes it
  };

  void resetCells(CellState state);
  void moveTo(std::string& out, int row, int column);
  void setColours(std::string& out, std::uint8_t attribute);
  std::string notice() const;
  // Blanks in attribute 0 on the columns beyond the 80, on every row.
  void blankBesideScreen(std::string& out);
  // The cells that differ from what the terminal shows, rows 1 to rows_.
  std::string frame(const VideoMemory& memory);

  int columns_;
  int rows_;
  std::vector<Cell> shown_;
  std::vector<CellState> state_;
  bool clearPending_ = true;
  bool noticeShown_ = false;
  bool blankBesidePending_ = true;
  // What the terminal's cursor and colours are now; -1 when not known.
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  bool cursorShown_ = true;
  int foreground_ = -1;
  int background_ = -1;
};

}  // namespace bellwort
