// The texts of the help screen (F1) and of the two pages of the extended help (ALT F1), and
// where they stand: the screens draw them from here.
#pragma once

#include <array>
#include <string_view>

namespace bellwort {

// A line of the help screen, where it stands.
struct HelpLine {
  // Counted from 1. ShowHelpScreen draws its box from row 1 to row 16 with the title and the
  // prompt set into those edges, so a line belongs on rows 2 to 15.
  int row;
  // Column of the first character. The lines below start at 5 or 45, which gives a text on the
  // left 40 columns before it meets its neighbour; the longest there takes 35.
  int column;
  // A view, not a copy: the characters must outlive the table, as string literals do.
  std::string_view text;
};

// Each entry carries its own position, so the order here does not affect the screen, and the
// array's size is deduced from the list. A function key stands on the row of its number plus 2,
// F10 on row 12 for example, with the CTRL key of the same number beside it.
inline constexpr std::array kHelpScreenLines{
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

// Page 1 of the extended help, from row 3 at column 3.
inline constexpr std::array<std::string_view, 20> kExtendedHelpPage1{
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

// Page 2, from row 3 at column 3.
inline constexpr std::array<std::string_view, 3> kExtendedHelpPage2{
    "CTRL F9  - RUN PCBSM.  Shells And Runs The PCBsm Program",
    "CTRL F10 - RUN PCBSETUP.  Shells and Runs The PCBsm Program",
    "ALT F1   - EXTENDED HELP.  Displays These Screens",
};

// Line i of a page, counted from 0, lands on row 3 + i. The twenty lines of page 1 fill rows 3 to
// 22 and its box closes on row 23, so one more line would overwrite the key prompt unless the box
// grows too.
inline constexpr int kExtendedHelpFirstRow = 3;
// The longest text, the CTRL F1 line of page 1, has 77 characters and so ends in column 79, which
// leaves no room to move right inside a box 80 columns wide.
inline constexpr int kExtendedHelpColumn = 3;

}  // namespace bellwort
