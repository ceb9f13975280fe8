/*
 * Drives the whole KEYLOOM editor through a fake platform: a test prepares MENU.DEF or leaves it
 * out, queues keys and screen checks, runs the editor and looks at the result. Keys 1 to 10 are on
 * the first page and 11 to 20 on the ALT page; TAB chooses whether F1 to F10 edit definitions or
 * command lines. Edits stay in the page until they are saved, so the tests pin down which keys
 * keep them and which read the file again. A normal run is left by ESC, a title entry and an
 * answer, in that order.
 */
#include "keyloom/keyloom.h"

#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::Advance;
using testing::CharsAt;
using testing::CrLfLines;
using testing::FakePlatform;
using testing::NewMenuFile;
using testing::ScreenDump;
using testing::TextAt;

// Line 1 the title, then definition and command of keys 1 to 20; every field names its key.
std::vector<std::string> MenuLines() {
  std::vector<std::string> lines{" Sysop Tools "};
  for (int key = 1; key <= 20; ++key) {
    lines.push_back("Def " + std::to_string(key));
    lines.push_back("cmd" + std::to_string(key));
  }
  return lines;
}

std::vector<std::string> MenuWith(std::size_t line, const std::string& value) {
  std::vector<std::string> lines = MenuLines();
  lines[line - 1] = value;
  return lines;
}

class KeyloomTest : public ::testing::Test {
 protected:
  void store(const std::vector<std::string>& lines = MenuLines()) {
    fake.writeFile("MENU.DEF", CrLfLines(lines));
  }
  std::string file() const { return fake.readFile("MENU.DEF"); }
  void check(std::function<void()> look) { fake.keys.push(Action(std::move(look))); }
  // ESC, the title prompt's entry, then the save question's answer.
  void close(const std::string& title, const std::string& answer) {
    fake.keys.push(keys::Escape);
    fake.keys.type(title + "\r");
    fake.keys.type(answer + "\r");
  }
  // The default tail is in lower case while store() writes MENU.DEF, so these runs also rely on
  // the name being put in upper case.
  int run(const std::string& tail = "menu.def") { return RunKeyloom(fake.platform(), tail); }

  FakePlatform fake;
};

// A name needs three characters, leading blanks not counted: "   ab" is five long and still too
// short. No key is queued, so this error must return without waiting for one, unlike the failure
// screens further down.
TEST_F(KeyloomTest, ATooShortCommandTailShowsTheCommandLineError) {
  for (const char* tail : {"", "ab", "   ab", "  "}) {
    SCOPED_TRACE(std::string("tail [") + tail + "]");
    FakePlatform local;
    EXPECT_EQ(RunKeyloom(local.platform(), tail), 1);
    const VideoMemory& video = local.video();
    const char* rows[] = {"", " KEYLOOM v1.1 Command Line Error!",
                          "", " To Run KEYLOOM You Must Pass It A Filename. example:",
                          "", " KEYLOOM BELLWORT.DEF ",
                          "", " BELLWORT.DEF Is A Sample Definition File"};
    for (int row = 1; row <= 8; ++row) {
      const std::string text = rows[row - 1];
      EXPECT_TRUE(TextAt(video, row, 1, text, 15));
      EXPECT_TRUE(testing::BlankFrom(video, row, static_cast<int>(text.size()) + 1));
    }
    EXPECT_EQ(local.speaker.bells(), 1);
    EXPECT_EQ(video.cursorRow(), 10);
    EXPECT_EQ(video.cursorColumn(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(local.root()));
  }
}

// The tail "  a.b" has just the three characters needed. In the third case the folder on disk is
// sub in lower case, and the new file must land in it as BW.DEF.
TEST_F(KeyloomTest, AMissingFileIsCreatedUnderItsUpperCaseName) {
  struct Case {
    const char* tail;
    const char* created;
  } cases[] = {{"menu.def", "MENU.DEF"}, {"  a.b", "A.B"}, {"C:\\sub\\bw.def", "sub/BW.DEF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    FakePlatform local;
    std::filesystem::create_directory(local.root() / "sub");
    const std::string name = MenuFileFromCommandTail(c.tail).value();
    // The message comes before the file: while it stands, nothing may be on disk yet.
    local.keys.push(Action([&] {
      EXPECT_TRUE(
          TextAt(local.video(), 3, 5, name + " Menu Definition File Not Found.  Creating...", 15));
      EXPECT_FALSE(local.fileExists(c.created));
    }));
    local.keys.push(Advance{2.0});
    local.keys.push(Action([&] {
      const VideoMemory& video = local.video();
      for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(TextAt(video, 2 * k + 1, 12, "Not Defined", 11));
        EXPECT_TRUE(CharsAt(video, 2 * k + 1, 45, std::string(35, ' ')));
      }
    }));
    local.keys.push(keys::Escape);
    // The first Enter keeps the title and the second, an empty answer, declines to save, so the
    // content compared next comes from the creation and not from a save.
    local.keys.type("\r\r");
    EXPECT_EQ(RunKeyloom(local.platform(), c.tail), 0);
    EXPECT_EQ(local.readFile(c.created), NewMenuFile());
    // A fixed size guards the helper too: comparing with NewMenuFile() alone would follow any
    // change made to it.
    EXPECT_EQ(NewMenuFile().size(), 312u);
  }
}

TEST_F(KeyloomTest, BothPagesShowTheirKeys) {
  store();
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 17, "[ KEYLOOM v1.1 Sysop Definable Menu Utility ]", 78));
    EXPECT_TRUE(TextAt(video, 2, 5, "DEFINITIONS", 12));
    EXPECT_TRUE(TextAt(video, 23, 19, "[ ESC To Save Data Or SHIFT F1 For Help ]", 78));
    EXPECT_EQ(video.at(23, 1), (Cell{0xC8, 14}));
    const char* labels[] = {"F1  - ", "F2  - ", "F3  - ", "F4  - ", "F5  - ",
                            "F6  - ", "F7  - ", "F8  - ", "F9  - ", "F10 - "};
    // Labels start in column 5. "F1  - " has 6 characters and its value starts in 12; "ALT F1  - "
    // has 10, which moves the definitions of the ALT page four columns on, to 16.
    for (int k = 1; k <= 10; ++k) {
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 5, labels[k - 1], 15));
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 12, "Def " + std::to_string(k), 11));
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 45, "cmd" + std::to_string(k), 11));
    }
  });
  fake.keys.push(keys::PageDown);
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 17, "[ KEYLOOM v1.1 Sysop Definable Menu Utility ]", 78));
    EXPECT_TRUE(TextAt(video, 2, 5, "DEFINITIONS", 12));
    const char* labels[] = {"ALT F1  - ", "ALT F2  - ", "ALT F3  - ", "ALT F4  - ", "ALT F5  - ",
                            "ALT F6  - ", "ALT F7  - ", "ALT F8  - ", "ALT F9  - ", "ALT F10 - "};
    for (int k = 1; k <= 10; ++k) {
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 5, labels[k - 1], 15));
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 16, "Def " + std::to_string(10 + k), 11));
      EXPECT_TRUE(TextAt(video, 2 * k + 1, 45, "cmd" + std::to_string(10 + k), 11));
    }
  });
  close("", "n");
  EXPECT_EQ(run(), 0);
}

// One mode word may stand at a time, so each TAB has to blank the other: 11 columns from 5 for
// DEFINITIONS, 12 from 60 for COMMAND LINE.
TEST_F(KeyloomTest, TabSwitchesTheModeWord) {
  store();
  fake.keys.push(keys::Tab);
  check([&] {
    EXPECT_TRUE(CharsAt(fake.video(), 2, 5, "           "));
    EXPECT_TRUE(TextAt(fake.video(), 2, 60, "COMMAND LINE", 12));
  });
  fake.keys.push(keys::Tab);
  check([&] {
    EXPECT_TRUE(TextAt(fake.video(), 2, 5, "DEFINITIONS", 12));
    EXPECT_TRUE(CharsAt(fake.video(), 2, 60, "            "));
  });
  fake.keys.push(keys::PageDown);
  fake.keys.push(keys::Tab);
  fake.keys.push(keys::Tab);
  check([&] {  // the ALT page's own spelling
    EXPECT_TRUE(TextAt(fake.video(), 2, 5, "DEFINTIONS", 12)) << ScreenDump(fake.video(), 3);
    // This word is a letter shorter and ends in column 14; column 15, where DEFINITIONS has its
    // last letter, must be blank.
    EXPECT_TRUE(CharsAt(fake.video(), 2, 15, " "));
  });
  close("", "n");
  EXPECT_EQ(run(), 0);
}

TEST_F(KeyloomTest, FunctionKeysEditTheFieldOfTheirPageAndMode) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int row, column;        // where the value area is blanked
    std::size_t fileLine;   // which line the typed value lands in
    bool commandModeAfter;  // COMMAND LINE still shown after the edit
  } cases[] = {
      {"F3 definition", {keys::F(3)}, 7, 12, 6, false},
      {"F3 command line", {keys::Tab, keys::F(3)}, 7, 45, 7, true},
      {"F10 definition", {keys::F(10)}, 21, 12, 20, false},
      {"ALT F3 definition", {keys::PageDown, keys::F(3)}, 7, 16, 26, false},
      {"ALT F3 command line", {keys::PageDown, keys::Tab, keys::F(3)}, 7, 45, 27, true},
      {"ALT F1 definition is line 22", {keys::PageDown, keys::F(1)}, 3, 16, 22, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    local.writeFile("MENU.DEF", CrLfLines(MenuLines()));
    for (const Key& key : c.keys) local.keys.push(key);
    local.keys.push(Action([&] {
      EXPECT_TRUE(TextAt(local.video(), c.row, c.column, std::string(16, ' '), 0));
      EXPECT_EQ(local.video().cursorColumn(), c.column);
    }));
    local.keys.type("  New Value  \r");
    local.keys.push(Action([&] {
      EXPECT_TRUE(TextAt(local.video(), c.row, c.column, "New Value", 11));
      // The mode has to survive an edit, so that several command lines can be entered in a row.
      EXPECT_EQ(static_cast<bool>(CharsAt(local.video(), 2, 60, "COMMAND LINE")),
                c.commandModeAfter);
    }));
    local.keys.push(keys::Escape);
    local.keys.type("\ry\r");
    EXPECT_EQ(RunKeyloom(local.platform(), "MENU.DEF"), 0);
    // Comparing the whole file shows that just one line changed and that the outer blanks typed
    // were dropped.
    EXPECT_EQ(local.readFile("MENU.DEF"), CrLfLines(MenuWith(c.fileLine, "New Value")));
  }
}

// Changing the page or opening help drops the unsaved command: the page is read from the file
// again and the mode returns to DEFINITIONS. Saving afterwards writes the old lines, so the edit
// is gone for good.
TEST_F(KeyloomTest, RebuildingAPageReadsTheFileAgain) {
  struct Case {
    const char* name;
    std::vector<Key> after;
  } cases[] = {
      {"PageDown then PageUp", {keys::PageDown, keys::PageUp}},
      {"help screen", {keys::ShiftF(1), Key::Char('x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    local.writeFile("MENU.DEF", CrLfLines(MenuLines()));
    local.keys.push(keys::Tab);
    local.keys.push(keys::F(3));
    local.keys.type("typed\r");
    for (const Key& key : c.after) local.keys.push(key);
    local.keys.push(Action([&] {
      EXPECT_TRUE(TextAt(local.video(), 7, 45, "cmd3", 11));
      EXPECT_TRUE(TextAt(local.video(), 2, 5, "DEFINITIONS", 12));
      EXPECT_TRUE(CharsAt(local.video(), 2, 60, "            "));
    }));
    local.keys.push(keys::Escape);
    local.keys.type("\ry\r");
    EXPECT_EQ(RunKeyloom(local.platform(), "MENU.DEF"), 0);
    EXPECT_EQ(local.readFile("MENU.DEF"), CrLfLines(MenuLines()));
  }
}

TEST_F(KeyloomTest, PageKeysThatLeadNowhereOnlyReprint) {
  store();
  fake.keys.push(keys::F(2));
  fake.keys.type("kept\r");
  fake.keys.push(keys::PageUp);
  fake.keys.push(Key::Char('z'));
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 5, 12, "kept", 11)); });
  fake.keys.push(keys::PageDown);
  fake.keys.push(keys::F(2));
  fake.keys.type("alt kept\r");
  fake.keys.push(keys::PageDown);
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 5, 16, "alt kept", 11)); });
  close("", "y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(MenuWith(24, "alt kept")));  // the F-page edit was rebuilt away
}

// Help opened from the ALT page must return to that page, not to the first. The F1 that closes it
// is used up by the prompt.
TEST_F(KeyloomTest, HelpScreen) {
  store();
  fake.keys.push(keys::PageDown);
  fake.keys.push(keys::ShiftF(1));
  check([&] {
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 26, "[ KEYLOOM v1.1 Help Screen ]", 78));
    const char* lines[] = {"F1 - F10  -  Edit The Field You Chose",
                           "PageDown  -  Edits The F1 - F10 Keys",
                           "PageUp    -  Edits The ALT F1 - F10 Keys",
                           "TAB       -  Moves From Definition & Command Line",
                           "ESC       -  Saves The Data Loaded",
                           "SHIFT F1  -  Displays This Help Screen"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(TextAt(video, 3 + 2 * i, 22, lines[i], 15));
    EXPECT_TRUE(TextAt(video, 15, 25, "[ Press Any Key To Continue ]", 78));
    EXPECT_EQ(video.at(15, 80), (Cell{0xBC, 14}));
  });
  fake.keys.push(keys::F(1));
  check([&] { EXPECT_TRUE(CharsAt(fake.video(), 3, 5, "ALT F1  - ")); });
  close("", "n");
  EXPECT_EQ(run(), 0);
}

// Enter alone brings back the value from the file, even after another one was typed over it: key 4
// shows Def 4 again, and the y then writes an unchanged file.
TEST_F(KeyloomTest, EnterAloneGivesBackTheValueAsLoaded) {
  store();
  fake.keys.push(keys::F(4));
  fake.keys.type("\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 9, 12, "Def 4", 11)); });
  fake.keys.push(keys::F(4));
  fake.keys.type("other\r");
  fake.keys.push(keys::F(4));
  fake.keys.type("\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 9, 12, "Def 4", 11)); });
  close("", "y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(MenuLines()));
}

TEST_F(KeyloomTest, ACommaNeedsQuotes) {
  store();
  fake.keys.push(keys::Tab);
  fake.keys.push(keys::F(5));
  fake.keys.type("copy a,b\r");
  check([&] { EXPECT_TRUE(TextAt(fake.video(), 12, 1, "Redo from start", 10)); });
  fake.keys.type(" \"copy a, b\" \r");
  close("", "y");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(), CrLfLines(MenuWith(11, "copy a, b")));
}

// An empty title keeps the loaded one with its blanks, while a typed one loses them. The answer "
// yes" saves, so a leading blank and letters after the y do no harm. Without a save, neither the
// title nor the edit of F1 reaches the file.
TEST_F(KeyloomTest, TitlePromptAndSaveQuestion) {
  struct Case {
    std::string title;
    std::string answer;
    bool saves;
    std::string storedTitle;
  } cases[] = {
      {"", "y", true, " Sysop Tools "},
      {"  New Title ", "Y", true, "New Title"},
      {"New Title", "n", false, ""},
      {"New Title", "", false, ""},
      {"New Title", " yes", true, "New Title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("title [" + c.title + "] answer [" + c.answer + "]");
    FakePlatform local;
    local.writeFile("MENU.DEF", CrLfLines(MenuLines()));
    local.keys.push(keys::F(1));
    local.keys.type("changed\r");
    local.keys.push(keys::Escape);
    local.keys.push(Action([&] {
      const VideoMemory& video = local.video();
      // The heading puts the title, blanks and all, between "[ " and " ]": 2 + 13 + 2 = 17
      // characters, centred at (80 - 17) / 2 = 31.
      EXPECT_TRUE(TextAt(video, 1, 31, "[  Sysop Tools  ]", 78));
      EXPECT_TRUE(TextAt(video, 5, 20, "[ [Enter] Will Use Current Menu Title ]", 78));
      EXPECT_TRUE(TextAt(video, 3, 5, " Enter A Menu Title: ", 15));
      EXPECT_EQ(video.cursorColumn(), 26);
    }));
    local.keys.type(c.title + "\r");
    local.keys.push(Action([&] {
      const VideoMemory& video = local.video();
      EXPECT_TRUE(TextAt(video, 1, 30, "[ Closing Routine ]", 78));
      EXPECT_TRUE(TextAt(video, 3, 14, " Do You Want To Save The New KEYLOOM File ( Y / N ) ", 15));
      // The question has 52 characters, from column 14 to 65, and the cursor waits right after it.
      EXPECT_EQ(video.cursorColumn(), 66);
    }));
    local.keys.type(c.answer + "\r");
    EXPECT_EQ(RunKeyloom(local.platform(), "menu.def"), 0);
    std::vector<std::string> expected = MenuLines();
    if (c.saves) {
      expected[0] = c.storedTitle;
      expected[1] = "changed";
    }
    EXPECT_EQ(local.readFile("MENU.DEF"), CrLfLines(expected));
    EXPECT_EQ(c.saves,
              static_cast<bool>(CharsAt(local.video(), 3, 27, " Writing Data To MENU.DEF")))
        << ScreenDump(local.video(), 5);
    EXPECT_EQ(local.video().cursorRow(), 7);
    EXPECT_EQ(local.video().textAttribute(), 15);
  }
}

// A file that exists but is too short, even an empty one, is reported and not replaced by a new
// one; creation is for a missing file in a folder that is there.
TEST_F(KeyloomTest, AFileItCannotUseIsLeftAlone) {
  struct Case {
    const char* name;
    const char* tail;
    std::function<void(FakePlatform&)> prepare;
    const char* summary;
    std::string detail = "";  // the first line below the frame, when it matters
  } cases[] = {
      {"forty lines", "MENU.DEF",
       [](FakePlatform& f) {
         std::vector<std::string> lines = MenuLines();
         lines.pop_back();
         f.writeFile("MENU.DEF", CrLfLines(lines));
       },
       " The Menu Definition File Is Incomplete ",
       " MENU.DEF holds 40 lines; a menu definition file has 41."},
      {"an empty file", "MENU.DEF", [](FakePlatform& f) { f.writeFile("MENU.DEF", ""); },
       " The Menu Definition File Is Incomplete "},
      {"a directory of that name", "MENU.DEF",
       [](FakePlatform& f) { std::filesystem::create_directory(f.root() / "MENU.DEF"); },
       " The Menu Definition File Cannot Be Read ",
       " cannot open MENU.DEF: access denied (DOS error 5)."},
      {"a drive that is not there", "Q:\\MENU.DEF", [](FakePlatform&) {},
       " The Menu Definition File Cannot Be Read ",
       " cannot open Q:\\MENU.DEF: invalid drive (DOS error 15)."},
      {"a folder that is not there", "C:\\NONE\\MENU.DEF", [](FakePlatform&) {},
       " The Menu Definition File Cannot Be Read ",
       " cannot open C:\\NONE\\MENU.DEF: path not found (DOS error 3)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform local;
    c.prepare(local);
    // False in the directory case: something named MENU.DEF exists then, but it has no content to
    // compare.
    const bool isFile = std::filesystem::is_regular_file(local.root() / "MENU.DEF");
    const std::string before = isFile ? local.readFile("MENU.DEF") : "";
    testing::PressAKeyForTheFailure(local);
    EXPECT_EQ(RunKeyloom(local.platform(), c.tail), 1);
    testing::ExpectTheFailureWaitedForAKey(local);
    const int column = (80 - static_cast<int>(std::string(c.summary).size())) / 2;
    EXPECT_TRUE(TextAt(local.video(), 3, column, c.summary, 15)) << ScreenDump(local.video());
    EXPECT_TRUE(TextAt(local.video(), 1, 29, "[ KEYLOOM v1.1 Error ]", 78));
    if (!c.detail.empty()) {
      EXPECT_TRUE(TextAt(local.video(), 7, 1, c.detail, 15)) << ScreenDump(local.video(), 8);
    }
    if (isFile) {
      EXPECT_EQ(local.readFile("MENU.DEF"), before);
    }
    EXPECT_FALSE(local.fileExists("NONE"));
  }
}

}  // namespace
}  // namespace bellwort
