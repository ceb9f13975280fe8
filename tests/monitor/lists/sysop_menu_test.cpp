#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/lists/lists.h"
#include "settings/menu_definition.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::CharsAt;
using testing::FakePlatform;
using testing::NewMenuFile;
using testing::ScreenDump;
using testing::TextAt;
using Lines = std::vector<std::string>;

constexpr char kPrompt[] = "[ Press Esc Or Other Defined Key ]";

// A menu whose key k is defined as "Key k" and runs "RUN k".
std::string DefinedMenuFile(const std::string& title) {
  std::string bytes = title + "\r\n";
  // Keys 11 to 20 are ALT F1 to ALT F10, so ALT F1 runs "RUN 11".
  for (int key = 1; key <= 20; ++key) {
    bytes += "Key " + std::to_string(key) + "\r\nRUN " + std::to_string(key) + "\r\n";
  }
  return bytes;
}

struct Board {
  FakePlatform fake;
  ProgramValues values;
  explicit Board(const std::string& menu) {
    fake.writeFile("BELLWORT.DEF", menu);
    values.config.line(11) = "C:\\BELLWORT.DEF";
  }
  void run() { ShowSysopMenu(fake.platform(), values); }
};

TEST(SysopMenu, NewMenuShowsItsDefaultsAndRunsNothing) {
  Board board("");
  // The file exactly as the menu editor writes it for a new menu.
  ASSERT_TRUE(CreateMenuDefinition(board.fake.platform(), "C:\\BELLWORT.DEF").ok);
  ASSERT_EQ(board.fake.readFile("BELLWORT.DEF"), NewMenuFile());
  VideoMemory& video = board.fake.video();
  // Used after each key to show that the menu came back unchanged. It is queued many times over,
  // hence a named lambda.
  auto expectMenu = [&] {
    EXPECT_EQ(video.at(1, 1).character, 0xC9);
    EXPECT_EQ(video.at(23, 80).character, 0xBC);
    EXPECT_EQ(video.at(23, 80).attribute, 14);
    EXPECT_TRUE(TextAt(video, 1, 33, "[ Menu Title ]", 78)) << ScreenDump(video);
    EXPECT_TRUE(TextAt(video, 23, 23, kPrompt, 78));
    EXPECT_TRUE(TextAt(video, 3, 3, "F1  - Not Defined", 11));
    EXPECT_TRUE(TextAt(video, 19, 3, "F9  - Not Defined", 11));
    EXPECT_TRUE(TextAt(video, 21, 3, "F10 - Not Defined", 11));
    EXPECT_TRUE(TextAt(video, 3, 40, "ALT F1  - Not Defined", 11));
    EXPECT_TRUE(TextAt(video, 21, 40, "ALT F10 - Not Defined", 11));
    EXPECT_TRUE(CharsAt(video, 4, 2, std::string(78, ' ')));
    int shown = 0;
    // Entries stand on the odd rows 3 to 21, two to a row; counting the text over the ten rows
    // shows that none of the twenty is missing or drawn twice.
    for (int row = 3; row <= 21; row += 2) {
      const std::string text = testing::RowText(video, row);
      for (std::size_t at = text.find("Not Defined"); at != std::string::npos;
           at = text.find("Not Defined", at + 1)) {
        ++shown;
      }
    }
    EXPECT_EQ(shown, 20);
  };
  board.fake.keys.push(Action{expectMenu});
  // A key whose command line is empty must neither run anything nor end the menu, so each of the
  // twenty is followed by another look at the screen.
  for (int n = 1; n <= 10; ++n) {
    board.fake.keys.push(keys::F(n));
    board.fake.keys.push(Action{expectMenu});
    board.fake.keys.push(keys::AltF(n));
    board.fake.keys.push(Action{expectMenu});
  }
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(board.fake.commands.lines.empty());
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(SysopMenu, KeysRunTheirCommandLines) {
  struct Case {
    Key key;
    const char* command;
  } cases[] = {
      {keys::F(1), "RUN 1"},
      {keys::F(10), "RUN 10"},    // file line 21
      {keys::AltF(1), "RUN 11"},  // file line 23
      {keys::AltF(10), "RUN 20"},
  };
  for (const Case& c : cases) {
    Board board(DefinedMenuFile("Board Tools"));
    board.fake.keys.push(c.key);
    board.run();  // returns at once, no key asked for
    EXPECT_EQ(board.fake.commands.lines, Lines{c.command});
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(SysopMenu, CommandLineHandedOverUnchanged) {
  // Line 23 is ALT F1's command line; a file written by other means may hold commas.
  std::string bytes = "T\r\n";
  for (int line = 2; line <= 41; ++line) {
    bytes += line == 23 ? "  BACKUP C:\\PCB, D:\\ /Q  " : "x";
    bytes += "\r\n";
  }
  Board board(bytes);
  board.fake.keys.push(keys::AltF(1));
  board.run();
  EXPECT_EQ(board.fake.commands.lines, Lines{"  BACKUP C:\\PCB, D:\\ /Q  "});
}

TEST(SysopMenu, OtherKeysRedrawTheMenu) {
  Board board(DefinedMenuFile("Tools"));
  VideoMemory& video = board.fake.video();
  // None of these is a menu key, not even CTRL F1 or SHIFT F3, although plain F1 and F3 have
  // commands here.
  for (Key key : {keys::CtrlF(1), Key::Char('a'), keys::ShiftF(3), keys::Enter, keys::PageDown}) {
    // Row 4 is blank in a drawn menu, so the scribble there vanishes only if the key causes a full
    // redraw.
    board.fake.keys.push(Action{[&] { PrintAt(video, "SCRIBBLE", 0, 4, 3, 7); }});
    board.fake.keys.push(key);
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(CharsAt(video, 4, 2, std::string(78, ' '))) << ScreenDump(video);
      EXPECT_TRUE(TextAt(video, 1, 35, "[ Tools ]", 78));
      EXPECT_TRUE(TextAt(video, 5, 3, "F2  - Key 2", 11));
    }});
  }
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(board.fake.commands.lines.empty());
  EXPECT_TRUE(board.fake.keys.empty());
}

// Outer blanks are cut off and the bracketed title is centred at (80 - length) / 2, rounded down:
// "[ Sysop Tools ]" has 15 characters and starts at column 32. A title of blanks still gets its
// brackets, while an empty one leaves the top edge whole.
TEST(SysopMenu, TitleLine) {
  struct Case {
    const char* title;
    int column;
    const char* shown;  // nullptr: the frame's edge only
  } cases[] = {
      {"   ", 38, "[  ]"},
      {"", 0, nullptr},
      {"  Sysop Tools  ", 32, "[ Sysop Tools ]"},
      {"Odd", 36, "[ Odd ]"},
  };
  for (const Case& c : cases) {
    Board board(DefinedMenuFile(c.title));
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      if (c.shown != nullptr) {
        EXPECT_TRUE(TextAt(video, 1, c.column, c.shown, 78)) << ScreenDump(video);
        // The double line must go on directly at both ends of the title: for "[ Odd ]" in columns
        // 36 to 42 these are columns 35 and 43.
        EXPECT_EQ(video.at(1, c.column - 1).character, 0xCD);
        EXPECT_EQ(video.at(1, c.column + static_cast<int>(std::string(c.shown).size())).character,
                  0xCD);
      } else {
        EXPECT_EQ(testing::RowText(video, 1), "\xC9" + std::string(78, '\xCD') + "\xBB");
      }
    }});
    board.fake.keys.push(keys::Escape);
    board.run();
  }
}

TEST(SysopMenu, LongTextsRunOn) {
  std::string bytes = "T\r\n";
  for (int key = 1; key <= 20; ++key) {
    // The text starts in column 9, so 31 letters reach column 39 and OVERLAP begins at 40, where
    // the right entry is drawn over it.
    if (key == 1) bytes += std::string(31, 'L') + "OVERLAP";
    // This text starts in column 50: 30 letters reach column 79, N takes the frame's place in
    // column 80, and EXTROW wraps to the start of row 4.
    if (key == 11) bytes += std::string(30, 'R') + "NEXTROW";
    bytes += "\r\n\r\n";
  }
  Board board(bytes);
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(Action{[&] {
    // F1's text runs under the right column, whose own line covers it.
    EXPECT_TRUE(TextAt(video, 3, 3, "F1  - " + std::string(31, 'L'), 11));
    EXPECT_TRUE(TextAt(video, 3, 40, "ALT F1  - " + std::string(30, 'R') + "N", 11));
    EXPECT_TRUE(TextAt(video, 4, 1, "EXTROW", 11)) << ScreenDump(video);
  }});
  board.fake.keys.push(keys::Escape);
  board.run();
}

TEST(SysopMenu, FileThatCannotBeRead) {
  struct Case {
    const char* name;
    const char* line11;
    int lines;           // lines written; -1: no file
    const char* notice;  // what the node monitor's status line then says
  } cases[] = {
      {"missing", "C:\\BELLWORT.DEF", -1,
       "No menu definition file C:\\BELLWORT.DEF; CTRL F2 makes one"},
      {"empty line 11", "", -1, "Line 11 of BELLWORT.CFG names no menu definition file"},
      {"forty lines", "C:\\BELLWORT.DEF", 40,
       "Menu definition file C:\\BELLWORT.DEF ends before line 41"},
      {"empty file", "C:\\BELLWORT.DEF", 0,
       "Menu definition file C:\\BELLWORT.DEF ends before line 41"},
      {"a directory", "C:\\", -1, "Menu definition file C:\\ cannot be read"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    for (int i = 0; i < c.lines; ++i) bytes += "line\r\n";
    Board board(bytes);
    // Board always writes a file, so the cases that need none remove it again.
    if (c.lines < 0) std::filesystem::remove(board.fake.root() / "BELLWORT.DEF");
    board.values.config.line(11) = c.line11;
    // Caught by hand because the notice and the refused state are checked, not just the type.
    try {
      board.run();
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const RuntimeFailure& failure) {
      EXPECT_FALSE(failure.refused()) << c.name;  // handled as any run-time failure
      EXPECT_EQ(failure.notice(), c.notice) << c.name;
    }
    // No bracket in row 1 means the failure came before a title was drawn.
    EXPECT_TRUE(testing::RowText(board.fake.video(), 1).find('[') == std::string::npos) << c.name;
  }
}

TEST(SysopMenu, ReadAfreshEachTime) {
  Board board(DefinedMenuFile("First"));
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(TextAt(video, 1, 35, "[ First ]", 78));
  // Replaced between two runs of the same Board, so a definition kept from the first run would
  // still show the old title.
  board.fake.writeFile("BELLWORT.DEF", DefinedMenuFile("Second"));
  board.fake.keys.push(Action{[&] { EXPECT_TRUE(TextAt(video, 1, 35, "[ Second ]", 78)); }});
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(SysopMenu, CommandThatCannotStartIsARunTimeFailure) {
  Board board(DefinedMenuFile("T"));
  board.fake.commands.onCommand = [](const std::string&) {
    throw RuntimeFailure(2, "cannot start NOSUCHTHING");
  };
  board.fake.keys.push(keys::F(4));
  EXPECT_THROW(board.run(), RuntimeFailure);
  // The line is recorded even though its start fails, which shows that the failure came from the
  // command and not from reading the menu.
  EXPECT_EQ(board.fake.commands.lines, Lines{"RUN 4"});
}

}  // namespace
}  // namespace bellwort
