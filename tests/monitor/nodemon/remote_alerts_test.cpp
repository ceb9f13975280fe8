// What the node monitor's alerts send beyond the console: the alert program's arguments for
// each kind, once per alert and exactly when the tones sound, never with the alert switch off;
// the desktop notification's bytes; the one status window line when the program cannot start.
#include "monitor/nodemon/remote_alerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monitor/state/program_end.h"
#include "node_fixtures.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::TextAt;
using testing::nodemon::Board;
using testing::nodemon::Caller;
using testing::nodemon::MonitorRig;
using testing::nodemon::NodeRecord;
using testing::nodemon::WithNode;

using Arguments = std::vector<std::string>;

// Covers columns 2 to 79 of the status row: a blank, the message, then blanks. Comparing the full
// width also catches what a longer message left behind. Over 77 characters a message is cut.
std::string StatusRow(const std::string& message) {
  std::string row = " " + message;
  row.resize(78, ' ');
  return row;
}

// The alert program starts exactly when an alert's notes begin: one start per run of notes,
// of its kind, with no note between the start and the run.
::testing::AssertionResult StartsMatchTheTones(const testing::FakePlatform& fake) {
  struct Run {
    std::size_t at;
    std::string kind;
  };
  std::vector<Run> runs;
  const auto& events = fake.speaker.events;
  // A run is told by its first note: 1000 hertz begins the three sounds of a page, 500 hertz the
  // six of a caller alert. A page followed at once by a caller alert gives runs at 0 and 3. The
  // whole run is skipped so that none of its later notes can count as a new one.
  for (std::size_t i = 0; i < events.size();) {
    if (events[i].hertz == 1000) {
      runs.push_back({i, "page"});
      i += 3;
    } else if (events[i].hertz == 500) {
      runs.push_back({i, "caller"});
      i += 6;
    } else {
      // Other sounds begin no run but still move the index, since starts are compared by their
      // position among all sounds.
      ++i;
    }
  }
  const auto& starts = fake.alertProgram.starts;
  if (runs.size() != starts.size()) {
    return ::testing::AssertionFailure()
           << runs.size() << " alerts sounded, " << starts.size() << " starts";
  }
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (starts[k].arguments.at(0) != runs[k].kind || starts[k].soundsBefore != runs[k].at) {
      return ::testing::AssertionFailure()
             << "start " << k << " (" << starts[k].arguments.at(0) << " after "
             << starts[k].soundsBefore << " sounds) is not at the " << runs[k].kind
             << " notes from sound " << runs[k].at;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each case expects four arguments: kind, node, name and city. A lost connection has no caller, so
// the other three are empty strings rather than left out, and the record handed in is ignored.
TEST(AlertArguments, EachKindAsTheNodeLineShowsTheCaller) {
  struct Case {
    const char* what;
    AlertKind kind;
    int node;
    // The record's texts are code page 437, the expected ones UTF-8: 0x81 becomes C3 BC, a u with
    // umlaut, and 0x1B becomes E2 86 90, a left arrow. Texts holding a NUL are built with their
    // length, as a C string would end there.
    std::string record;
    Arguments expected;
  } cases[] = {
      {"page",
       AlertKind::kPage,
       6,
       Caller("JANE DOE", "P", "PEORIA, IL"),
       {"page", "6", "JANE DOE", "PEORIA, IL"}},
      {"caller",
       AlertKind::kCaller,
       12,
       Caller("SMITH JANE", "O", "BOSTON"),
       {"caller", "12", "SMITH JANE", "BOSTON"}},
      {"lost: no node, name or city", AlertKind::kLost, 0, Caller("X"), {"lost", "", "", ""}},
      {"code page 437 as UTF-8",
       AlertKind::kPage,
       3,
       Caller("J\x81RGEN M\x94LLER", "P", "K\x99LN \xE1"),
       {"page", "3", "J\xC3\xBCRGEN M\xC3\xB6LLER", "K\xC3\x96LN \xC3\x9F"}},
      {"control bytes are their glyphs",
       AlertKind::kCaller,
       2,
       Caller("A\x1B[2JB\x07", "O",
              "\x9B"
              "C\x7F"),
       {"caller", "2", "A\xE2\x86\x90[2JB\xE2\x80\xA2",
        "\xC2\xA2"
        "C\xE2\x8C\x82"}},
      {"from a NUL on the line shows blanks",
       AlertKind::kPage,
       4,
       Caller(std::string("BOB\0X", 5), "P", std::string("RENO\0NV", 7)),
       {"page", "4", "BOB", "RENO"}},
      {"trailing blanks left off, inner ones kept",
       AlertKind::kPage,
       5,
       NodeRecord("P", "01", "  AL  BUNDY  ", "CHICAGO  IL   "),
       {"page", "5", "  AL  BUNDY", "CHICAGO  IL"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlertArguments(c.kind, c.node, DecodeRecord53(c.record)), c.expected) << c.what;
  }
}

TEST(AlertNotification, TheTextOfEachAlert) {
  EXPECT_EQ(AlertNotification(AlertKind::kPage, 6, DecodeRecord53(Caller("JANE DOE", "P"))),
            "Bellwort: JANE DOE is paging the sysop on node 6");
  EXPECT_EQ(AlertNotification(AlertKind::kCaller, 17, DecodeRecord53(Caller("SMITH JANE"))),
            "Bellwort: SMITH JANE logged on to node 17");
}

// A start belongs to a new page, not to each read that finds one. The same caller's page counts as
// new only after the board was read without it, so the test clears the board and waits before
// writing it again.
TEST(RemoteAlerts, APageStartsTheProgramOnceWithItsTones) {
  MonitorRig rig;
  const std::string paging = WithNode(Board(10), 6, Caller("JANE DOE", "P", "PEORIA, IL"));
  rig.writeBoard(paging);
  rig.wait(6.0);  // three more reads while the page stands: no more starts
  // Steps given to then() happen during run(), in their place among the waits and keys; the
  // writeBoard() above sets the first board before the run.
  rig.then([&] { rig.writeBoard(Board(10)); });
  rig.wait(2.0);
  rig.then([&] { rig.writeBoard(paging); });  // a new page
  rig.wait(2.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  const Arguments page{"page", "6", "JANE DOE", "PEORIA, IL"};
  EXPECT_EQ(rig.fake.alertProgram.arguments(), (std::vector<Arguments>{page, page}));
  EXPECT_TRUE(StartsMatchTheTones(rig.fake));
}

// Either source of watched names gives the same alert. The caller stays on the board for the whole
// wait, so a second start on a later read would fail the test.
TEST(RemoteAlerts, AWatchedCallerStartsTheProgramWithItsTones) {
  struct Case {
    const char* what;
    std::string listEntry;   // empty: the list is off
    std::string searchName;  // F9's name
  } cases[] = {
      {"from the caller search list", "SMITH", " "},
      {"F9's name", "", "SMITH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    if (!c.listEntry.empty()) {
      rig.values.callerSearchSwitch = true;
      // Blanks every entry, so that index 3 alone can match. SMITH finds SMITH JANE: an entry need
      // not be the full name.
      rig.values.workingList.fill(" ");
      rig.values.workingList[3] = c.listEntry;
    }
    rig.values.searchName = c.searchName;
    rig.writeBoard(WithNode(Board(10), 4, Caller("SMITH JANE", "O", "BOSTON")));
    rig.push(Key::Char(' '));
    rig.wait(4.0);
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    EXPECT_EQ(rig.fake.alertProgram.arguments(),
              (std::vector<Arguments>{{"caller", "4", "SMITH JANE", "BOSTON"}}));
    EXPECT_TRUE(StartsMatchTheTones(rig.fake));
  }
}

// The board holds a page on node 2 and a watched caller on node 5. The page is given again after
// the caller's alert, which makes three starts for two callers. If nothing else sounds, the runs
// begin at 0, 3 and 9.
TEST(RemoteAlerts, APageGivenAgainAfterACallerAlertStartsItAgain) {
  MonitorRig rig;
  rig.values.searchName = "SMITH";
  std::string board = WithNode(Board(10), 2, Caller("JANE DOE", "P", "RENO"));
  rig.writeBoard(WithNode(board, 5, Caller("SMITH JOHN", "E", "OMAHA")));
  rig.push(Key::Char('x'));
  rig.wait(0.1);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.alertProgram.arguments(),
            (std::vector<Arguments>{{"page", "2", "JANE DOE", "RENO"},
                                    {"caller", "5", "SMITH JOHN", "OMAHA"},
                                    {"page", "2", "JANE DOE", "RENO"}}));
  EXPECT_TRUE(StartsMatchTheTones(rig.fake));
}

TEST(RemoteAlerts, NothingWithTheAlertSwitchOff) {
  MonitorRig rig;
  // Notifications are on, so the empty terminal below is due to the alert switch and not to the
  // protocol.
  rig.fake.notifier.setChoice({NotifyProtocol::kOsc9, false});
  rig.values.alertSwitch = false;
  rig.values.searchName = "SMITH";
  std::string board = WithNode(Board(10), 6, Caller("JANE DOE", "P"));
  rig.writeBoard(WithNode(board, 4, Caller("SMITH JANE")));
  rig.wait(4.0);
  rig.push(keys::F(4));
  ASSERT_EQ(rig.run(), -8);
  // The search goes on with alerts off: a found name is replaced by a blank, which also proves
  // that the board was read.
  EXPECT_EQ(rig.values.searchName, " ") << "the caller was found";
  EXPECT_TRUE(rig.fake.speaker.events.empty());
  EXPECT_TRUE(rig.fake.alertProgram.starts.empty());
  EXPECT_TRUE(rig.fake.terminal.writes.empty());
}

// Losing the node file ends the monitor by a thrown ProgramEnd, not by a return value. The alert
// program still starts, even with the alert switch off, but no notification is written.
TEST(RemoteAlerts, ALostConnectionStartsTheProgramBeforeTheEnd) {
  MonitorRig rig;
  rig.fake.notifier.setChoice({NotifyProtocol::kOsc9, false});
  rig.values.alertSwitch = false;  // the switch silences alerts; the end is not one
  rig.fake.writeFile("BOARD/USERNET.DAT", Board(10));
  rig.values.config.line(3) = "C:\\BOARD\\USERNET.DAT";
  rig.wait(0.5);
  rig.then([&] { std::filesystem::remove_all(rig.fake.root() / "BOARD"); });
  rig.wait(0.5);
  try {
    rig.run();
    ADD_FAILURE() << "the monitor returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, exit_status::kLostConnection);
  }
  EXPECT_TRUE(TextAt(rig.video(), 3, 16, " Bellwort can no longer access the USERNET.DAT ", 15));
  EXPECT_EQ(rig.fake.alertProgram.arguments(), (std::vector<Arguments>{{"lost", "", "", ""}}));
  EXPECT_TRUE(rig.fake.terminal.writes.empty()) << "no notification of its own";
}

// A raw BEL in the name would end an OSC 9 sequence early and leave the rest as ordinary output,
// so the name must be turned into glyphs before it is sent.
TEST(RemoteAlerts, NotificationBytesOfEachProtocolCarryNoControlOfTheName) {
  // Every C0 control, DEL and the PC's bytes that are C1 controls in Latin-1: each is drawn as
  // its glyph on the node line, and the notification carries the same glyphs.
  const std::string name =
      "E\x1B]0;X\x07V\x9B"
      "1\x9D\x7FL\x18";
  const std::string shown =
      "E\xE2\x86\x90]0;X\xE2\x80\xA2V\xC2\xA2"
      "1\xC2\xA5\xE2\x8C\x82L\xE2\x86\x91";
  const std::string text = "Bellwort: " + shown + " is paging the sysop on node 6";
  struct Case {
    NotifyChoice choice;
    // OSC 9 and 777 end with BEL, OSC 99 with ESC and a backslash. With the choice's second value
    // true the sequence is wrapped for tmux: its own opening, each inner ESC doubled, then ESC and
    // a backslash. The wrapped OSC 99 therefore ends with ESC ESC backslash, followed by ESC
    // backslash.
    std::string bytes;
  } cases[] = {
      {{NotifyProtocol::kOsc9, false}, "\x1B]9;" + text + "\x07"},
      {{NotifyProtocol::kOsc777, false}, "\x1B]777;notify;Bellwort;" + text + "\x07"},
      {{NotifyProtocol::kOsc99, false}, "\x1B]99;;" + text + "\x1B\\"},
      {{NotifyProtocol::kOsc9, true}, "\x1BPtmux;\x1B\x1B]9;" + text + "\x07\x1B\\"},
      {{NotifyProtocol::kOsc99, true}, "\x1BPtmux;\x1B\x1B]99;;" + text + "\x1B\x1B\\\x1B\\"},
      {{NotifyProtocol::kOff, true}, ""},
  };
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.fake.notifier.setChoice(c.choice);
    rig.writeBoard(WithNode(Board(10), 6, Caller(name, "P")));
    rig.wait(0.1);
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    // With kOff no write is expected at all, not one empty write, hence the empty vector.
    const std::vector<std::string> expected =
        c.bytes.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.bytes};
    EXPECT_EQ(rig.fake.terminal.writes, expected) << c.bytes;
    // The program does not depend on the protocol: it starts in each case, kOff included.
    ASSERT_EQ(rig.fake.alertProgram.starts.size(), 1u);
    EXPECT_EQ(rig.fake.alertProgram.starts[0].arguments[2], shown);
  }
}

TEST(RemoteAlerts, AWatchedCallerNotifiesWithItsOwnText) {
  MonitorRig rig;
  rig.fake.notifier.setChoice({NotifyProtocol::kOsc9, false});
  rig.values.searchName = "SMITH";
  rig.writeBoard(WithNode(Board(10), 4, Caller("SMITH JANE")));
  rig.push(Key::Char(' '));
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.terminal.writes,
            std::vector<std::string>{"\x1B]9;Bellwort: SMITH JANE logged on to node 4\x07"});
}

// A failed start is reported once but tried again for each new page. The notice waits until the
// page's own message has left the status window. The flag that it was shown is in rig.values,
// which outlive a run, so the second run stays silent.
TEST(RemoteAlerts, AProgramThatCannotStartIsToldOnceInTheStatusWindow) {
  MonitorRig rig;
  rig.fake.alertProgram.failure = "alert command /x/page not started: not found";
  const std::string paging = WithNode(Board(10), 6, Caller("JANE DOE", "P"));
  const std::string notice = StatusRow("alert command /x/page not started: not found");
  rig.writeBoard(paging);
  rig.wait(0.1);
  rig.then([&] {
    // The page's own message is not covered.
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, StatusRow("JANE DOE is Paging Sysop on node: 6"), 30));
    rig.writeBoard(Board(10));
  });
  rig.wait(2.0);
  rig.then([&] { EXPECT_TRUE(TextAt(rig.video(), 24, 2, notice, 30)); });
  rig.wait(4.0);  // it stands while the monitor goes on
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, notice, 30));
    rig.writeBoard(paging);
  });
  rig.wait(2.0);
  rig.then([&] { rig.writeBoard(Board(10)); });
  rig.wait(2.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.alertProgram.starts.size(), 2u) << "the monitor goes on starting it";
  EXPECT_TRUE(TextAt(rig.video(), 24, 2, notice, 30));
  EXPECT_TRUE(rig.values.alertProgramProblemShown);

  // Once only: the next run fails again and says nothing.
  rig.writeBoard(paging);
  rig.wait(0.1);
  rig.then([&] { rig.writeBoard(Board(10)); });
  rig.wait(2.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // The fake adds up the starts of both runs: two from the first, one from this.
  EXPECT_EQ(rig.fake.alertProgram.starts.size(), 3u);
  EXPECT_TRUE(TextAt(rig.video(), 24, 2, std::string(78, ' '), 0));
}

}  // namespace
}  // namespace bellwort
