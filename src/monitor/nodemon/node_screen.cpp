/*
 * Draws the node monitor screen into video memory, one part for each function. LayoutFor fits the
 * screen height and node count into a NodeScreenLayout, which the frame and the scroll bar both
 * work from, so the two agree on where the box ends. Nothing is remembered between calls; each
 * call paints its own cells again. The frame goes first, since the reads counter and the scroll
 * bar write over cells it paints.
 */
#include "monitor/nodemon/node_screen.h"

#include <algorithm>

#include "monitor/nodemon/node_colours.h"
#include "monitor/nodemon/node_status_records.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"

namespace bellwort {

namespace {

constexpr std::string_view kTitle = "[ Bellwort v4.0 Node Monitoring Utility Program ]";
constexpr std::string_view kEndPrompt = "[ Esc to End ]";
constexpr std::string_view kStatusWindowTitle = "[ Status Window ]";
constexpr std::string_view kColumnHeader =
    "#   Status                    User                           Reads:         ";
constexpr int kHeaderColumn = 4;
constexpr int kReadsColumn = 71;
constexpr int kReadsWidth = 8;  // one blank and up to seven digits
constexpr int kLineColumn = 2;
constexpr int kLineWidth = 78;
constexpr int kScrollBarColumn = 80;
constexpr std::uint8_t kThumb = 0xB2;
constexpr std::uint8_t kTrack = 0xB0;
// Rows above and below the node lines: the box's top edge and header, its bottom edge, one
// blank row and the three rows of the status window.
constexpr int kRowsBesideNodeLines = 7;

}  // namespace

// With 25 rows and 40 nodes the window is 18 lines and the box ends on row 21. With 5 nodes the
// box shrinks to 5 lines and ends on row 8, without a scroll bar. Needs more than 7 rows, or no
// node line is left.
NodeScreenLayout LayoutFor(int rows, int nodes) {
  NodeScreenLayout layout;
  layout.rows = rows;
  layout.window = rows - kRowsBesideNodeLines;
  if (nodes < layout.window) {
    layout.window = nodes;
  } else {
    layout.scrollBar = true;
  }
  layout.boxBottom = layout.window + 3;
  return layout;
}

void ClearNodeScreen(VideoMemory& video, int rows) {
  PrintAt(video, std::string(static_cast<std::size_t>(rows) * VideoMemory::kColumns, ' '), 0, 1, 1,
          attr::kClear);
}

void DrawNodeFrame(VideoMemory& video, const NodeScreenLayout& layout) {
  DrawFullWidthFrame(video, layout.boxBottom);
  PrintCentred(video, kTitle, 1, attr::kTitle);
  PrintCentred(video, kEndPrompt, layout.boxBottom, attr::kTitle);
  // The header text starts in column 4, so columns 2 and 3 get blanks of their own to carry the
  // header attribute.
  PrintAt(video, "  ", 0, 2, 2, node_attr::kHeader);
  PrintAt(video, kColumnHeader, 0, 2, kHeaderColumn, node_attr::kHeader);
  // On 25 rows this is rows 23 to 25, with the message line of StatusLineRow, row 24, between the
  // edges.
  DrawFullWidthFrame(video, layout.rows, layout.rows - 2, 0);
  PrintCentred(video, kStatusWindowTitle, layout.rows - 2, attr::kTitle);
}

std::string NodeLineText(int node, std::string_view statusText, std::string_view callerText) {
  std::string number = NumberText(node);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  // Numbers are right-aligned in three columns, so 7 gives "  7  ". Five columns still hold the
  // largest node number, 32767, though without a gap behind it.
  std::string line = FitWidth(number + "  ", 5);
  // Each field is blanked by itself after it has its full width: a NUL in the status then leaves
  // the caller alone, and the line stays 5 + 26 + 47 = 78 columns.
  line += BlankFromNul(FitWidth(statusText, kStatusTextWidth));
  line += BlankFromNul(FitWidth(callerText, kCallerTextWidth));
  return line;
}

void DrawNodeLine(VideoMemory& video, int row, std::string_view lineText, bool selected) {
  PrintAt(video, lineText, 0, row, kLineColumn, attr::kBody);
  // Has to follow the text, which is printed in the body attribute and would wipe out the
  // highlight.
  if (selected) SetAttributes(video, 0, row, kLineColumn, node_attr::kSelection, kLineWidth);
}

int ThumbPosition(int selected, int window, int nodes) {
  // One cell more than the window has lines, because the bar also runs beside the header row.
  const int cells = window + 1;
  // The last node stands at the very bottom whatever the rounding would give; this also returns
  // before the division when there are no nodes.
  if (selected >= nodes) return cells;
  // The share is held in single precision and the product is taken from it exactly, so the
  // thumb stands where it always has (20 of 40 on 18 lines: 9, not 10).
  const float share = static_cast<float>(cells) / static_cast<float>(nodes);
  const double product = static_cast<double>(selected) * static_cast<double>(share);
  const auto position = static_cast<int>(RoundHalfEven(product));
  // Node 1 of 40 on 18 lines gives 0.475, which rounds to 0 and is raised to cell 1.
  return std::clamp(position, 1, cells);
}

void DrawScrollBar(VideoMemory& video, const NodeScreenLayout& layout, int selected, int nodes) {
  const int thumb = ThumbPosition(selected, layout.window, nodes);
  // The whole bar is drawn each time, so the former thumb turns back into track. On 18 lines it
  // covers rows 2 to 20. The layout's scrollBar flag is not looked at here; that is up to the
  // caller.
  for (int cell = 1; cell <= layout.window + 1; ++cell) {
    const char mark = static_cast<char>(cell == thumb ? kThumb : kTrack);
    PrintAt(video, std::string(1, mark), 0, 1 + cell, kScrollBarColumn, node_attr::kSelection);
  }
}

void ShowReadsCounter(VideoMemory& video, std::uint32_t reads) {
  const std::string text = NumberWithBlank(reads);
  PrintAt(video, text, 0, 2, kReadsColumn, attr::kBright);
  // A count that restarted at 0 is shorter than the one it replaces.
  const int rest = kReadsWidth - static_cast<int>(text.size());
  // A count of 5 takes two cells, so six blanks follow from column 73. A text that fills the width
  // or exceeds it needs none.
  if (rest > 0) {
    PrintAt(video, std::string(static_cast<std::size_t>(rest), ' '), 0, 2,
            kReadsColumn + static_cast<int>(text.size()), node_attr::kHeader);
  }
}

std::string ActivityText(std::string_view operation, std::string_view message) {
  std::string text(operation);
  if (!message.empty()) {
    // The gap is only wanted between two parts; a message without an operation starts at the left.
    if (!text.empty()) text += "  ";
    text += "Broadcast: ";
    text += message;
  }
  return text;
}

std::string BlankFromNul(std::string text) {
  const std::size_t nul = text.find('\0');
  // The length does not change: "AB", a NUL and "CD" become "AB" and three blanks, so columns
  // behind this text stay in place.
  if (nul != std::string::npos) std::fill(text.begin() + static_cast<long>(nul), text.end(), ' ');
  return text;
}

void ShowLostConnection(Platform& platform) {
  ClearScreen(platform);
  VideoMemory& video = platform.video();
  PrintCentred(video, " Bellwort can no longer access the USERNET.DAT ", 3, attr::kBright);
  PrintCentred(video, " You have most likely lost connection to the server ", 5, attr::kBright);
  Locate(platform, 7, 1);
}

}  // namespace bellwort
