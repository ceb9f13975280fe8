// The help screen (F1) and the two pages of the extended help (ALT F1).
#include <array>
#include <string_view>

#include "monitor/core/help_text.h"
#include "monitor/core/key_commands.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// Every screen here: cleared, a double-line box over the full width from row 1 to bottom,
// the title set into the top edge and the key prompt into the bottom edge.
void DrawHelpFrame(Platform& platform, int bottom, std::string_view title,
                   std::string_view prompt) {
  ClearScreen(platform);
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, bottom);
  PrintCentred(video, title, 1, attr::kTitle);
  PrintCentred(video, prompt, bottom, attr::kTitle);
}

template <std::size_t N>
void PrintColumnOfLines(VideoMemory& video, const std::array<std::string_view, N>& lines) {
  int row = kExtendedHelpFirstRow;
  for (std::string_view line : lines) {
    PrintAt(video, line, 0, row++, kExtendedHelpColumn, attr::kBody);
  }
}

}  // namespace

void ShowHelpScreen(Platform& platform) {
  DrawHelpFrame(platform, 16, "[ Help Screen ]", "[ Press Any Key To Continue ]");
  for (const HelpLine& line : kHelpScreenLines) {
    PrintAt(platform.video(), line.text, 0, line.row, line.column, attr::kBody);
  }
  platform.waitKey();
}

void ShowExtendedHelp(Platform& platform) {
  for (;;) {
    DrawHelpFrame(platform, 23, "[ Extended Help v4.0 Page 1 of 2 ]",
                  "[ Press ESC To Continue Or Any Key For Page 2 ]");
    PrintColumnOfLines(platform.video(), kExtendedHelpPage1);
    if (platform.waitKey() == keys::Escape) return;

    DrawHelpFrame(platform, 7, "[ Extended Help v4.0 Page 2 of 2 ]",
                  "[ Press PageUp For Page 1 Or Any Key To Continue ]");
    PrintColumnOfLines(platform.video(), kExtendedHelpPage2);
    if (!platform.waitKey().isScan(keys::kPageUp)) return;
  }
}

}  // namespace bellwort
