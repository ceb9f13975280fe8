// The help screen (F1) and the two pages of the extended help (ALT F1).
#include <array>
#include <string_view>

#include "monitor/core/key_commands.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

struct HelpLine {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array kHelpLines{
    HelpLine{3, 5, "F1    - Displays Help Screen"},
    HelpLine{3, 45, "CTRL F1  - Display Any Users Stats"},
    HelpLine{4, 5, "F2    - Displays Callers Log"},
    HelpLine{4, 45, "CTRL F2  - Load KEYLOOM "},
    HelpLine{5, 5, "F3    - Displays Node Chat Files"},
    HelpLine{5, 45, "CTRL F3  - Load SETWELL "},
    HelpLine{6, 5, "F4    - Toggles The Alert Switch"},
    HelpLine{6, 45, "CTRL F4  - Pack The Message Bases"},
    HelpLine{7, 5, "F5    - Displays Security Levels"},
    HelpLine{7, 45, "CTRL F5  - Pack The Users Base"},
    HelpLine{8, 5, "F6    - Displays Caller Search List"},
    HelpLine{8, 45, "CTRL F6  - Run PCBSTATS"},
    HelpLine{9, 5, "F7    - Dos Shell"},
    HelpLine{9, 45, "CTRL F7  - Reset Caller Number"},
    HelpLine{10, 5, "F8    - Sysop Definable Keys"},
    HelpLine{10, 45, "CTRL F8  - Run PCBFILER"},
    HelpLine{11, 5, "F9    - Search For Caller"},
    HelpLine{11, 45, "CTRL F9  - RUN PCBSM"},
    HelpLine{12, 5, "F10   - Displays User Stats"},
    HelpLine{12, 45, "CTRL F10 - RUN PCBSETUP"},
    HelpLine{13, 5, "ESC   - Exits To Dos"},
    HelpLine{13, 45, "ALT F1   - EXTENDED HELP"},
    HelpLine{14, 5, "ENTER - View Nodes Screen"},
};

// Page 1 of the extended help, rows 3 to 22 at column 3.
constexpr std::array<std::string_view, 20> kExtendedPage1{
    "F1  - Displays Help Screen.  Will Display A Listing Of Usable Keys",
    "F2  - Displays Callers Log.  Displays And Searches Your Callers Logs",
    "F3  - Displays Node Chat Files.  Displays And Searches Your Node Chat Files",
    "F4  - Toggles The Alert Switch.  Turns The Bellwort Caller Alerting ON / OFF",
    "F5  - Displays Security Levels.  List And Or Print Security Levels",
    "F6  - Displays Caller Search List.  Lists Your Caller Search Database",
    "F7  - Dos Shell.  Shell To Dos",
    "F8  - Sysop Definable Keys.  Allows You To Have A Definable Menu",
    "F9  - Search For Caller.  Watch For A Caller To Come On",
    "F10 - Displays User Stats.  Displays A Callers Users Stats",
    "ESC - Exits To Dos.  Quit Bellwort",
    "ENTER - View Nodes Screen.  Loads Up A Network Monitor ( QNM )",
    "CTRL F1 - Display Any Users Stats.  Enter A Name And Display Their User Stats",
    "CTRL F2 - Load KEYLOOM. Loads The MenuDefinable Utility",
    "CTRL F3 - Load SETWELL. Loads The Bellwort Configuration Program ",
    "CTRL F4 - Pack The Message Bases.  Packs Your Message Bases With Parameters",
    "CTRL F5 - Pack The Users Base.  Packs Your User Base With Paramaters ",
    "CTRL F6 - Run PCBSTATS.  Change Your Statistics Node Or System Stats",
    "CTRL F7 - Reset Caller Number.  Allows You To Change Your Caller Number",
    "CTRL F8 - Run PCBFILER.  Shells And Runs The PCBfiler Program",
};

// Page 2, rows 3 to 5 at column 3.
constexpr std::array<std::string_view, 3> kExtendedPage2{
    "CTRL F9  - RUN PCBSM.  Shells And Runs The PCBsm Program",
    "CTRL F10 - RUN PCBSETUP.  Shells and Runs The PCBsm Program",
    "ALT F1   - EXTENDED HELP.  Displays These Screens",
};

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
  int row = 3;
  for (std::string_view line : lines) PrintAt(video, line, 0, row++, 3, attr::kBody);
}

}  // namespace

void ShowHelpScreen(Platform& platform) {
  DrawHelpFrame(platform, 16, "[ Help Screen ]", "[ Press Any Key To Continue ]");
  for (const HelpLine& line : kHelpLines) {
    PrintAt(platform.video(), line.text, 0, line.row, line.column, attr::kBody);
  }
  platform.waitKey();
}

void ShowExtendedHelp(Platform& platform) {
  for (;;) {
    DrawHelpFrame(platform, 23, "[ Extended Help v4.0 Page 1 of 2 ]",
                  "[ Press ESC To Continue Or Any Key For Page 2 ]");
    PrintColumnOfLines(platform.video(), kExtendedPage1);
    if (platform.waitKey() == keys::Escape) return;

    DrawHelpFrame(platform, 7, "[ Extended Help v4.0 Page 2 of 2 ]",
                  "[ Press PageUp For Page 1 Or Any Key To Continue ]");
    PrintColumnOfLines(platform.video(), kExtendedPage2);
    if (!platform.waitKey().isScan(keys::kPageUp)) return;
  }
}

}  // namespace bellwort
