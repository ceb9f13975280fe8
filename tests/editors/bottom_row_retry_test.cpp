// A refused entry near the bottom of the screen in each editor: "Redo from start" and the
// line typed again stay on the screen's rows, and nothing above them moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "findlst/findlst.h"
#include "keyloom/keyloom.h"
#include "setwell/setwell.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::CharsAt;
using testing::CrLfLines;
using testing::FakePlatform;
using testing::ScreenDump;
using testing::TextAt;

// Text expected on the screen in one attribute; row and column count from 1.
struct Placed {
  int row;
  int column;
  std::string text;
  int attribute;
};

// One editor's part in the shared test. prepare and close only queue keys, around those the test
// queues itself, and run then plays the whole queue in one go.
struct EditorCase {
  const char* name;
  std::function<void(FakePlatform&)> prepare;  // the files, then the keys up to the field edit
  std::function<int(FakePlatform&)> run;
  std::vector<Placed> standing;  // heading and a label that must not move
  Placed value;                  // where the accepted value shows
  std::function<void(FakePlatform&)> close;
};

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int line = 1; line <= count; ++line) lines.push_back(stem + std::to_string(line));
  return lines;
}

// Each case edits the field of F10, which stands on row 21, so that few refusals are needed to
// reach row 25.
std::vector<EditorCase> Editors() {
  return {
      {"SETWELL, line 10",
       [](FakePlatform& fake) {
         fake.writeFile("BELLWORT.CFG", CrLfLines(Numbered("value ", 14)));
         fake.keys.push(keys::F(10));
       },
       [](FakePlatform& fake) { return RunSetwell(fake.platform()); },
       {{1, 21, "[ Bellwort v1.1 Configuration Editor ]", 78},
        {7, 5, "F3  Name & Location Of UserNet.dat   - ", 15}},
       {21, 44, "ok", 11},
       [](FakePlatform& fake) {
         fake.keys.push(keys::Escape);
         fake.keys.type("n\r");
       }},
      {"KEYLOOM, F10's definition",
       [](FakePlatform& fake) {
         fake.writeFile("MENU.DEF", CrLfLines(Numbered("entry ", 41)));
         fake.keys.push(keys::F(10));
       },
       [](FakePlatform& fake) { return RunKeyloom(fake.platform(), "menu.def"); },
       {{1, 17, "[ KEYLOOM v1.1 Sysop Definable Menu Utility ]", 78}, {3, 5, "F1  - ", 15}},
       {21, 12, "ok", 11},
       [](FakePlatform& fake) {
         fake.keys.push(keys::Escape);
         // KEYLOOM takes one more Enter than the other two before the answer n.
         fake.keys.type("\rn\r");
       }},
      {"FINDLST, name 10",
       [](FakePlatform& fake) {
         std::vector<std::string> config = Numbered("line ", 14);
         config[7] = "C:\\CALLERS.CAL";
         fake.writeFile("BELLWORT.CFG", CrLfLines(config));
         fake.writeFile("CALLERS.CAL", CrLfLines(Numbered("NAME ", 10)));
         fake.keys.push(keys::F(10));
       },
       [](FakePlatform& fake) { return RunFindlst(fake.platform()); },
       {{1, 17, "[ FINDLST v1.0 Bellwort Caller Search Editor ]", 78},
        {3, 5, "F1  Name # 1  - ", 15}},
       {21, 21, "ok", 11},
       [](FakePlatform& fake) {
         fake.keys.push(keys::Escape);
         fake.keys.type("n\r");
       }},
  };
}

// All keys and checks are queued before the editor starts. An Action runs when the editor comes to
// it in the queue, so it sees the screen as it stands between two keys.
TEST(BottomRowRetry, TheScreenStaysWhereItIs) {
  for (const EditorCase& c : Editors()) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    c.prepare(fake);
    const auto expectStanding = [&] {
      for (const Placed& p : c.standing) {
        EXPECT_TRUE(TextAt(fake.video(), p.row, p.column, p.text, p.attribute))
            << ScreenDump(fake.video());
      }
    };
    // A whole refused line (a comma outside quotes), then short refused lines down to the
    // bottom row and on it.
    fake.keys.type("a," + std::string(253, 'x') + "\r");
    // The long entry has 2 + 253 = 255 characters. From column 44 of row 21 it takes 37 + 80 + 80
    // + 58 columns, through row 24, so these three come at the bottom row, where a further line
    // has no row left.
    for (int again = 0; again < 3; ++again) fake.keys.type("a,b\r");
    fake.keys.push(Action{[&] {
      expectStanding();
      EXPECT_TRUE(TextAt(fake.video(), 25, 1, "Redo from start", 10)) << ScreenDump(fake.video());
      // The prompt fills columns 1 to 15, and the 65 blanks from 16 to 80 show that nothing is
      // left of the refused entry before. The cursor waits at 17, one blank after the prompt.
      EXPECT_TRUE(CharsAt(fake.video(), 25, 16, std::string(65, ' '))) << ScreenDump(fake.video());
      EXPECT_EQ(fake.video().cursorRow(), 25);
      EXPECT_EQ(fake.video().cursorColumn(), 17);
    }});
    fake.keys.type("ok\r");
    // The accepted value has to appear in its own field on row 21, although it was typed on row
    // 25, and what was typed stays visible there.
    fake.keys.push(Action{[&] {
      expectStanding();
      EXPECT_TRUE(
          TextAt(fake.video(), c.value.row, c.value.column, c.value.text, c.value.attribute))
          << ScreenDump(fake.video());
      EXPECT_TRUE(CharsAt(fake.video(), 25, 1, "Redo from start ok"));
    }});
    c.close(fake);
    EXPECT_EQ(c.run(fake), 0);
    // An empty queue proves that both checks above were reached; an Action left in it would have
    // tested nothing.
    EXPECT_TRUE(fake.keys.empty());
  }
}

}  // namespace
}  // namespace bellwort
