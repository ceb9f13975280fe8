// The node monitor screen's drawing: its layout for a screen height and node count, the
// frame, the node lines, the scroll bar, the reads counter, and the screen shown when the
// node status file can no longer be reached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/platform.h"
#include "toolkit/screen.h"

namespace bellwort {

struct NodeScreenLayout {
  int rows = 25;           // R
  int window = 18;         // V, node lines shown
  int boxBottom = 21;      // B = V + 3
  bool scrollBar = false;  // shown when not every node fits, and when they fit exactly
};

NodeScreenLayout LayoutFor(int rows, int nodes);

// Row of the status window's message line.
inline int StatusLineRow(int rows) {
  return rows - 1;
}

// The whole screen as blanks in the clearing attribute.
void ClearNodeScreen(VideoMemory& video, int rows);
// The node list's box with its title, prompt and column header, and the status window.
void DrawNodeFrame(VideoMemory& video, const NodeScreenLayout& layout);

// The 78 columns of a node line: the number under "#", the status text, the caller text.
std::string NodeLineText(int node, std::string_view statusText, std::string_view callerText);
void DrawNodeLine(VideoMemory& video, int row, std::string_view lineText, bool selected);

// Cell of the scroll bar (1 = row 2) that holds the thumb for the selected node.
int ThumbPosition(int selected, int window, int nodes);
void DrawScrollBar(VideoMemory& video, const NodeScreenLayout& layout, int selected, int nodes);

void ShowReadsCounter(VideoMemory& video, std::uint32_t reads);

// What the status line tells of the selected node beside its line: the operation it is at
// and the broadcast message it holds; empty when it has neither.
std::string ActivityText(std::string_view operation, std::string_view message);

// Text from its first NUL on turned into blanks: PrintAt stops at a NUL, which would leave
// whatever the cells held before standing behind it.
std::string BlankFromNul(std::string text);

// Drawn before the program ends: the cleared screen, the two lines, the cursor on row 7.
void ShowLostConnection(Platform& platform);

}  // namespace bellwort
