/*
 * Checks that a menu file of 41 lines, a title and then a text and a command for each of twenty
 * keys, keeps its fields in place through creating, reading and writing. Files are planted in a
 * FakePlatform, read into a MenuDefinition and, in the write tests, compared byte for byte with
 * the same numbered lines. A short file still gives a menu, marked incomplete, while a missing or
 * endless one throws RuntimeFailure.
 */
#include "settings/menu_definition.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::CrLfLines;
using testing::FakePlatform;

// A title and twenty keys whose fields name their key, so a field read into the wrong place
// shows.
std::vector<std::string> NumberedLines() {
  std::vector<std::string> lines{"  My Menu "};
  for (int key = 1; key <= kMenuKeys; ++key) {
    lines.push_back("text " + std::to_string(key));
    lines.push_back("command " + std::to_string(key) + ", with comma");
  }
  return lines;
}

TEST(MenuDefinition, ANewFileIs312BytesOfDefaults) {
  FakePlatform fake;
  ASSERT_TRUE(CreateMenuDefinition(fake.platform(), "C:\\BELLWORT.DEF").ok);
  // The title line has 12 bytes and each key 15: 13 for its text line and 2 for the empty command
  // line. 12 + 20 * 15 = 312.
  std::string expected = "Menu Title\r\n";
  for (int key = 1; key <= kMenuKeys; ++key) expected += "Not Defined\r\n\r\n";
  EXPECT_EQ(fake.readFile("BELLWORT.DEF"), expected);
  EXPECT_EQ(expected.size(), 312u);

  const MenuDefinition menu = ReadMenuDefinition(fake.platform(), "C:\\BELLWORT.DEF");
  EXPECT_TRUE(menu.complete());
  EXPECT_EQ(menu.title, "Menu Title");
  for (int key = 1; key <= kMenuKeys; ++key) {
    EXPECT_EQ(menu.entry(key), (MenuEntry{"Not Defined", ""})) << key;
  }
}

TEST(MenuDefinition, ReadsFieldsInKeyOrderAndWritesThemBack) {
  FakePlatform fake;
  fake.writeFile("MENU.DEF", CrLfLines(NumberedLines()));
  const MenuDefinition menu = ReadMenuDefinition(fake.platform(), "MENU.DEF");
  EXPECT_TRUE(menu.complete());
  EXPECT_EQ(menu.title, "  My Menu ");
  EXPECT_EQ(menu.entry(1), (MenuEntry{"text 1", "command 1, with comma"}));
  EXPECT_EQ(menu.entry(11), (MenuEntry{"text 11", "command 11, with comma"}));  // ALT F1
  EXPECT_EQ(menu.entry(20), (MenuEntry{"text 20", "command 20, with comma"}));

  // Different content goes in first, so the comparison below passes only if the write really
  // replaced the file.
  fake.writeFile("MENU.DEF", "old content\r\n");
  ASSERT_TRUE(WriteMenuDefinition(fake.platform(), "MENU.DEF", menu).ok);
  EXPECT_EQ(fake.readFile("MENU.DEF"), CrLfLines(NumberedLines()));
}

TEST(MenuDefinition, LinesAfterTheFortyFirstAreNotReadNorWrittenAgain) {
  FakePlatform fake;
  std::vector<std::string> lines = NumberedLines();
  lines.push_back("line 42");
  lines.push_back("line 43");
  fake.writeFile("MENU.DEF", CrLfLines(lines));
  const MenuDefinition menu = ReadMenuDefinition(fake.platform(), "MENU.DEF");
  // The file has 43 lines, but reading stops at 41, so writing the menu back drops the last two
  // from the file.
  EXPECT_EQ(menu.linesRead, 41u);
  ASSERT_TRUE(WriteMenuDefinition(fake.platform(), "MENU.DEF", menu).ok);
  EXPECT_EQ(fake.readFile("MENU.DEF"), CrLfLines(NumberedLines()));
}

TEST(MenuDefinition, AShortFileSaysHowFarItGoes) {
  struct Case {
    // The counts sit on field borders: with 2 lines key 1 has its text but no command, and with 40
    // the same holds for key 20, which is enough to make the menu incomplete.
    std::size_t lines;
    bool complete;
  } cases[] = {{0, false}, {1, false}, {2, false}, {40, false}, {41, true}};
  for (const Case& c : cases) {
    FakePlatform fake;
    const std::vector<std::string> all = NumberedLines();
    fake.writeFile("MENU.DEF",
                   CrLfLines(std::vector<std::string>(all.begin(), all.begin() + c.lines)));
    const MenuDefinition menu = ReadMenuDefinition(fake.platform(), "MENU.DEF");
    EXPECT_EQ(menu.linesRead, c.lines);
    EXPECT_EQ(menu.complete(), c.complete);
    EXPECT_EQ(menu.title, c.lines >= 1 ? "  My Menu " : "");
    EXPECT_EQ(menu.entry(1).definition, c.lines >= 2 ? "text 1" : "");
    EXPECT_EQ(menu.entry(20).command, c.lines >= 41 ? "command 20, with comma" : "");
  }
}

TEST(MenuDefinition, AMissingFileIsAFailureNotAnEmptyMenu) {
  FakePlatform fake;
  try {
    ReadMenuDefinition(fake.platform(), "C:\\NONE.DEF");
    FAIL() << "no failure";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.dosError(), dos_error::kFileNotFound);
  }
  // The failed read must not leave a new file behind.
  EXPECT_FALSE(fake.fileExists("NONE.DEF"));
}

TEST(MenuDefinition, ALineWithNoEndIsAFailure) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    FakePlatform fake;
    endless.plant(fake.root() / "BELLWORT.DEF");
    EXPECT_THROW(ReadMenuDefinition(fake.platform(), "C:\\BELLWORT.DEF"), RuntimeFailure);
  }
}

}  // namespace
}  // namespace bellwort
