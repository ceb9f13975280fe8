// The sysop's own key menu (F8): twenty keys, F1 to F10 and ALT F1 to ALT F10, read afresh
// from the menu definition file each time the menu opens; a key with a command line runs it.
#include <string>

#include "monitor/lists/lists.h"
#include "platform/codecs/blanks.h"
#include "settings/menu_definition.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

struct KeyLine {
  const char* label;
  int row;
  int column;
};

// Keys 1 to 20, in the order their lines are written: the left column, then the right one,
// whose lines cover whatever a long left-column text ran on into.
constexpr KeyLine kKeyLines[kMenuKeys] = {
    {"F1  - ", 3, 3},       {"F2  - ", 5, 3},       {"F3  - ", 7, 3},       {"F4  - ", 9, 3},
    {"F5  - ", 11, 3},      {"F6  - ", 13, 3},      {"F7  - ", 15, 3},      {"F8  - ", 17, 3},
    {"F9  - ", 19, 3},      {"F10 - ", 21, 3},      {"ALT F1  - ", 3, 40},  {"ALT F2  - ", 5, 40},
    {"ALT F3  - ", 7, 40},  {"ALT F4  - ", 9, 40},  {"ALT F5  - ", 11, 40}, {"ALT F6  - ", 13, 40},
    {"ALT F7  - ", 15, 40}, {"ALT F8  - ", 17, 40}, {"ALT F9  - ", 19, 40}, {"ALT F10 - ", 21, 40},
};

void DrawMenu(Platform& platform, const MenuDefinition& menu) {
  VideoMemory& video = platform.video();
  ClearScreen(platform);
  DrawFullWidthFrame(video, 23);
  // A title of blanks is still a title: it shows as "[  ]" with nothing inside.
  if (!menu.title.empty()) {
    PrintCentred(video, "[ " + std::string(TrimBlanks(menu.title)) + " ]", 1, attr::kTitle);
  }
  PrintCentred(video, "[ Press Esc Or Other Defined Key ]", 23, attr::kTitle);
  for (int key = 1; key <= kMenuKeys; ++key) {
    const KeyLine& line = kKeyLines[key - 1];
    PrintAt(video, line.label + menu.entry(key).definition, 0, line.row, line.column, attr::kBody);
  }
}

// The menu key a key stands for (1 to 20), 0 for none.
int MenuKey(const Key& key) {
  if (!key.isExtended()) return 0;
  if (key.scan >= keys::kF1 && key.scan < keys::kF1 + 10) return key.scan - keys::kF1 + 1;
  if (key.scan >= keys::kAltF1 && key.scan < keys::kAltF1 + 10) {
    return key.scan - keys::kAltF1 + 11;
  }
  return 0;
}

}  // namespace

void ShowSysopMenu(Platform& platform, ProgramValues& values) {
  const std::string& fileName = values.config.line(config_line::kMenuDefinitionFile);
  // The failure is handled as any other; the status line names the file, so the key does
  // not seem to do nothing.
  MenuDefinition menu;
  try {
    menu = ReadMenuDefinition(platform, fileName);
  } catch (const RuntimeFailure& failure) {
    std::string notice = "Menu definition file " + fileName + " cannot be read";
    if (fileName.empty()) {
      notice = "Line 11 of BELLWORT.CFG names no menu definition file";
    } else if (failure.dosError() == dos_error::kFileNotFound) {
      notice = "No menu definition file " + fileName + "; CTRL F2 makes one";
    }
    throw RuntimeFailure(failure.dosError(), failure.what(), notice);
  }
  if (!menu.complete()) {
    throw RuntimeFailure(dos_error::kReadFault,
                         "the menu definition file " + fileName + " ends before its 41st line",
                         "Menu definition file " + fileName + " ends before line 41");
  }
  for (;;) {
    DrawMenu(platform, menu);
    const Key key = platform.waitKey();
    if (key == keys::Escape) return;
    const int k = MenuKey(key);
    if (k == 0) continue;
    ClearScreen(platform);
    const std::string& command = menu.entry(k).command;
    if (command.empty()) continue;
    // What the command leaves on the screen is covered by the node monitor at once.
    platform.runCommand(CommandLine(command).asksNoKeyAfter());
    return;
  }
}

}  // namespace bellwort
