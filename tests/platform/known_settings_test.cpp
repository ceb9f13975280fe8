// The table of known settings: what every program's --help says of them, and which
// BELLWORT_ names start-up accepts.
#include "platform/known_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace bellwort {
namespace {

// The words of a text as one line, whatever the wrapping.
std::string Words(const std::string& text) {
  std::string words;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) words.push_back(c);
    // A blank is added only after a non-blank, so leading blanks vanish and a run becomes one
    // space: "DIR\n      auto" gives "DIR auto". A run at the end still leaves one space.
    if (blank && !words.empty() && words.back() != ' ') words.push_back(' ');
  }
  return words;
}

TEST(EnvironmentHelp, NamesEverySettingWithItsChoicesAndDefault) {
  const std::string help = EnvironmentHelp();
  const char* const expected[] = {"BELLWORT_DRIVE_X=DIR",
                                  "BELLWORT_SOUND=MODE",
                                  "auto (default: the pcspkr device",
                                  "pcspkr, console, alsa, bell, off, or file:PATH",
                                  "\"Hz ticks\"",
                                  "BELLWORT_PRINTER=DEST",
                                  "auto (default: /dev/lp0, else /dev/usb/lp0, else the",
                                  "cups:QUEUE, cups: for the default queue, or file:PATH",
                                  "BELLWORT_COMSPEC=CMD",
                                  "(default \"/bin/sh -c\")",
                                  "BELLWORT_ESC_MS=N",
                                  "0 to 10000",
                                  "(default 50)",
                                  "SHELL the interactive shell",
                                  "overrides the drive's line in BELLWORT.DRV",
                                  "(one \"X: /host/dir\" a line, # starts a comment)",
                                  "(default /bin/sh)"};
  // Wrapping may break a phrase anywhere, so the phrases are sought in the collapsed text. That
  // also joins a synopsis to the text beside it, as in "SHELL the interactive shell".
  const std::string words = Words(help);
  for (const char* text : expected) EXPECT_NE(words.find(text), std::string::npos) << text;
  for (const KnownSetting& setting : KnownSettings()) {
    // Sought in the raw help, since the line break and two blanks prove that the synopsis opens a
    // line of its own.
    EXPECT_NE(help.find("\n  " + std::string(setting.synopsis)), std::string::npos)
        << setting.synopsis;
    EXPECT_NE(words.find(Words(std::string(setting.help))), std::string::npos) << setting.help;
  }
}

TEST(EnvironmentHelp, EveryLineFitsAn80ColumnTerminalAndTextStartsInColumn25) {
  const std::string help = EnvironmentHelp();
  // The loop below relies on this last newline: without it the final find would give npos, end + 1
  // would wrap to 0, and the scan would start over without end.
  ASSERT_EQ(help.back(), '\n');
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    const std::string line = help.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    // A continuation line of a setting's text.
    if (line.starts_with("   ")) {
      // Three blanks tell a continuation from a synopsis line, which is indented by two. An offset
      // of 24 counted from 0 is column 25.
      EXPECT_EQ(line.find_first_not_of(' '), 24u) << line;
    }
    start = end + 1;
  }
}

TEST(UnknownSettingNames, TakesOnlyTheNamesOfTheTable) {
  struct Case {
    const char* entry;
    bool known;
  };
  // After BELLWORT_DRIVE_ exactly one letter of either case is known, so C and z pass while
  // nothing, CD and 1 do not. Elsewhere case counts, as BELLWORT_sound shows. Only the start of an
  // entry decides, so the BELLWORT_X inside the value of PATH is ignored.
  const Case cases[] = {
      {"BELLWORT_SOUND=off", true},
      {"BELLWORT_SOUNDS=off", false},
      {"BELLWORT_sound=off", false},
      {"BELLWORT_PRINTER=file:/tmp/p", true},
      {"BELLWORT_COMSPEC=/bin/sh -c", true},
      {"BELLWORT_ESC_MS=50", true},
      {"BELLWORT_DRIVE_C=/srv/pcb", true},
      {"BELLWORT_DRIVE_z=/srv/pcb", true},
      {"BELLWORT_DRIVE_=/srv/pcb", false},
      {"BELLWORT_DRIVE_CD=/srv/pcb", false},
      {"BELLWORT_DRIVE_1=/srv/pcb", false},
      {"BELLWORT_=x", false},
      {"BELLWORT_SOUND", true},     // a name without a value is still that name
      {"BELLWORTSOUND=off", true},  // not a BELLWORT_ name: not ours to judge
      {"SHELL=/bin/bash", true},
      {"PATH=/usr/bin:BELLWORT_X=1", true},
  };
  for (const Case& c : cases) {
    // Each entry goes in alone, so an empty result means that this very name was accepted.
    const std::vector<std::string> unknown = UnknownSettingNames({c.entry});
    EXPECT_EQ(unknown.empty(), c.known) << c.entry;
  }
  // Of a mixed environment only the unknown names come back, in the order given and without their
  // values.
  EXPECT_EQ(UnknownSettingNames({"HOME=/root", "BELLWORT_SOUNDS=off", "BELLWORT_SOUND=off",
                                 "BELLWORT_PRINTR=cups:"}),
            (std::vector<std::string>{"BELLWORT_SOUNDS", "BELLWORT_PRINTR"}));
}

// The whole environment of this process, as start-up sees it.
class ProcessEnvironment : public ::testing::Test {
 protected:
  // The variables belong to the whole process, so one left set would make a later
  // RefuseUnknownSettings in it throw.
  void TearDown() override {
    ::unsetenv("BELLWORT_SOUNDS");
    ::unsetenv("BELLWORT_PRINTR");
  }
};

TEST_F(ProcessEnvironment, AnUnknownNameIsRefusedWithTheKnownSettingsNamed) {
  ::setenv("BELLWORT_SOUNDS", "off", 1);
  try {
    // Must throw std::invalid_argument: a plain return reaches FAIL, and an exception of another
    // type is not caught here and fails the test.
    RefuseUnknownSettings();
    FAIL() << "BELLWORT_SOUNDS was taken";
  } catch (const std::invalid_argument& refusal) {
    const std::string message = refusal.what();
    // A position of 0 means that the message begins with these words, so the offending name comes
    // before the list of known ones.
    EXPECT_EQ(message.find("unknown setting BELLWORT_SOUNDS;"), 0u) << message;
    for (const KnownSetting& setting : KnownSettings()) {
      // The message need only list names that carry the prefix; other settings of the table are
      // not looked for.
      if (!setting.name.starts_with("BELLWORT_")) continue;
      EXPECT_NE(message.find(std::string(setting.name)), std::string::npos) << setting.name;
    }
    EXPECT_NE(message.find("BELLWORT_DRIVE_X"), std::string::npos) << message;
    // The whole message is searched, so its fixed wording may not contain "off" either.
    EXPECT_EQ(message.find("off"), std::string::npos) << "values are not repeated: " << message;
  }
  ::setenv("BELLWORT_PRINTR", "x", 1);
  EXPECT_THROW(RefuseUnknownSettings(), std::invalid_argument);
  // Called by hand to clear both names before the last check. It runs again after the test, which
  // does no harm, as unsetting an absent variable succeeds.
  TearDown();
  // Holds only if the environment the test was started with has no unknown BELLWORT_ name of its
  // own.
  EXPECT_NO_THROW(RefuseUnknownSettings());
}

}  // namespace
}  // namespace bellwort
