// The table of known settings: what every program's --help says of them, and which
// BELLWORT_ names start-up accepts.
#include "platform/program/known_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace bellwort {
namespace {

// The words of a text as one line, whatever the wrapping.
std::string Words(const std::string& text) {
  std::string words;
  for (char c : text) {
    // A run of blanks and line ends becomes one space and leading ones are dropped, so "  a\n   b"
    // gives "a b". A blank at the end stays as one space.
    const bool blank = c == ' ' || c == '\n';
    if (!blank) words.push_back(c);
    if (blank && !words.empty() && words.back() != ' ') words.push_back(' ');
  }
  return words;
}

// The help's lines after its heading.
std::vector<std::string> SettingLines(const std::string& help) {
  std::vector<std::string> lines;
  // The search for the next line end has to succeed each time for start to move on, so the help
  // must end in a newline.
  std::size_t start = help.find('\n') + 1;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    lines.push_back(help.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The layout tests run over all of these, so a program with a help of its own belongs here as well
// as in the table of synopses below.
constexpr const char* kPrograms[] = {"bellwort", "setwell", "keyloom", "findlst"};

// Which settings a program's help lists: the synopses, in the help's order.
std::vector<std::string> Synopses(const std::string& help) {
  std::vector<std::string> synopses;
  for (const std::string& line : SettingLines(help)) {
    // Exactly two leading spaces mark a synopsis; a line with three or more continues the text of
    // the setting above it.
    if (line.starts_with("  ") && !line.starts_with("   ")) {
      // The synopsis ends before the text's column, or is the whole line.
      const bool beside = line.size() > 24 && line[23] == ' ';
      // Takes columns 3 to 24, padding included, which the next line trims. BELLWORT_PRINTER=DEST
      // has 21 characters and leaves column 24 blank, so its text stands beside it;
      // BELLWORT_ALERT_COMMAND=PROGRAM has 30, runs through that column and is taken as the whole
      // line.
      const std::string term = beside ? line.substr(2, 22) : line.substr(2);
      synopses.push_back(term.substr(0, term.find_last_not_of(' ') + 1));
    }
  }
  return synopses;
}

TEST(EnvironmentHelp, EachProgramListsTheSettingsItReads) {
  // The three editors share one list, and the comparison below covers its order as well as its
  // members.
  const std::vector<std::string> editors{"BELLWORT_DRIVE_X=DIR", "BELLWORT_SOUND=MODE",
                                         "BELLWORT_ESC_MS=N"};
  const struct {
    const char* program;
    std::vector<std::string> synopses;
  } cases[] = {
      {"bellwort",
       {"BELLWORT_DRIVE_X=DIR", "BELLWORT_SOUND=MODE", "BELLWORT_PRINTER=DEST",
        "BELLWORT_COMSPEC=CMD", "BELLWORT_ESC_MS=N", "BELLWORT_ALERT_COMMAND=PROGRAM",
        "BELLWORT_NOTIFY=MODE", "SHELL"}},
      {"setwell", editors},
      {"keyloom", editors},
      {"findlst", editors},
  };
  for (const auto& c : cases) {
    const std::string help = EnvironmentHelp(c.program);
    EXPECT_EQ(Synopses(help), c.synopses) << help;
    EXPECT_TRUE(help.starts_with(std::string("Environment (") + c.program + " reads these"))
        << help;
  }
  // The note on the other programs differs too: bellwort's help says that the editors read only
  // some of the settings, an editor's that it refuses the rest.
  EXPECT_NE(EnvironmentHelp("bellwort").find("each editor only some"), std::string::npos);
  EXPECT_NE(EnvironmentHelp("setwell").find("refuses bellwort's others"), std::string::npos);
}

TEST(EnvironmentHelp, EverySettingOfTheTableInOrderWithItsWholeTextFromColumn25) {
  constexpr std::size_t kText = 24;
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    const std::vector<std::string> lines = SettingLines(EnvironmentHelp(program));
    // This index runs on from one setting to the next and is never reset, so each synopsis must
    // stand right after the text before it. A stray line, a gap or a changed order fails at the
    // next setting.
    std::size_t line = 0;
    const std::vector<std::string> listed = Synopses(EnvironmentHelp(program));
    for (const KnownSetting* setting : KnownSettings()) {
      // Which settings a program lists is the test above's; here, how each is shown.
      if (std::find(listed.begin(), listed.end(), setting->synopsis) == listed.end()) continue;
      SCOPED_TRACE(setting->synopsis);
      ASSERT_LT(line, lines.size());
      // The synopsis from column 3; its text beside it, or from the next line when too long.
      const std::string head = "  " + std::string(setting->synopsis);
      ASSERT_TRUE(lines[line].starts_with(head)) << lines[line];
      // The search for the text begins behind the synopsis, or it would find the synopsis itself.
      // When the synopsis has a line to itself, the text is looked for from the start of the next
      // one.
      std::size_t textFrom = head.size();
      if (lines[line].size() == head.size()) {
        ++line;
        textFrom = 0;
        ASSERT_LT(line, lines.size());
      }
      // Stops here on a line that is too short, because substr below throws when it starts past
      // the end.
      ASSERT_GT(lines[line].size(), kText) << lines[line];
      EXPECT_EQ(lines[line].find_first_not_of(' ', textFrom), kText) << lines[line];
      std::string text = lines[line].substr(kText);
      // Gathers the lines indented by at least 24 blanks. The next synopsis has only two, so it
      // ends the loop and line is left pointing at it.
      for (++line; line < lines.size() && lines[line].starts_with(std::string(kText, ' '));
           ++line) {
        text += ' ' + lines[line].substr(kText);
      }
      // Compared word by word, so the help may be wrapped anywhere but may not lose, add or
      // reorder a word.
      EXPECT_EQ(Words(text), Words(std::string(setting->help)));
    }
    EXPECT_EQ(line, lines.size()) << "lines after the last setting";
  }
}

TEST(EnvironmentHelp, EveryLineFitsAn80ColumnTerminalAndTextStartsInColumn25) {
  for (const char* program : kPrograms) {
    const std::string help = EnvironmentHelp(program);
    // The loop below relies on this: without a last newline, find returns npos, end + 1 wraps
    // round to 0 and the loop starts over for ever.
    ASSERT_EQ(help.back(), '\n');
    std::size_t start = 0;
    while (start < help.size()) {
      const std::size_t end = help.find('\n', start);
      // The heading is measured here too, since this loop starts at 0 and doesn't go through
      // SettingLines.
      const std::string line = help.substr(start, end - start);
      EXPECT_LE(line.size(), 80u) << line;
      // A continuation line of a setting's text.
      if (line.starts_with("   ")) {
        EXPECT_EQ(line.find_first_not_of(' '), 24u) << line;
      }
      start = end + 1;
    }
  }
}

// What a setting means when unset is what its help says it means.
TEST(EnvironmentHelp, EachDefaultIsTheOneTheHelpNames) {
  for (const KnownSetting* setting : KnownSettings()) {
    const std::string help(setting->help);
    if (setting->defaultValue.empty()) continue;
    const std::string value(setting->defaultValue);
    // Three wordings count as naming the default. For a value of 50 they are: 50 (default, then
    // (default 50), and "50" (the default.
    const bool named = help.find(value + " (default") != std::string::npos ||
                       help.find("(default " + value + ")") != std::string::npos ||
                       help.find("\"" + value + "\" (the default") != std::string::npos;
    EXPECT_TRUE(named) << setting->name << ": " << help;
  }
}

TEST(UnknownSettingNames, TakesOnlyTheNamesOfTheTable) {
  struct Case {
    const char* entry;
    bool known;
  };
  // BELLWORT_DRIVE_ takes exactly one letter, capital or small, so z passes while nothing, CD and
  // 1 don't. In the other names case counts: BELLWORT_sound is unknown.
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
    // One entry at a time, so that an empty result speaks for that entry alone.
    const std::vector<std::string> unknown = UnknownSettingNames({c.entry});
    EXPECT_EQ(unknown.empty(), c.known) << c.entry;
  }
  // The unknown names come back without their values and in the order of the environment; names
  // without the prefix, such as HOME, are passed over.
  EXPECT_EQ(UnknownSettingNames({"HOME=/root", "BELLWORT_SOUNDS=off", "BELLWORT_SOUND=off",
                                 "BELLWORT_PRINTR=cups:"}),
            (std::vector<std::string>{"BELLWORT_SOUNDS", "BELLWORT_PRINTR"}));
}

// The whole environment of this process, as start-up sees it.
class ProcessEnvironment : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so that no unknown name stays behind for later tests in this
  // process that check the environment.
  void TearDown() override {
    ::unsetenv("BELLWORT_SOUNDS");
    ::unsetenv("BELLWORT_PRINTR");
  }
};

TEST_F(ProcessEnvironment, AnUnknownNameIsRefusedWithTheKnownSettingsNamed) {
  ::setenv("BELLWORT_SOUNDS", "off", 1);
  try {
    RefuseUnknownSettings();
    FAIL() << "BELLWORT_SOUNDS was taken";
  } catch (const std::invalid_argument& refusal) {
    const std::string message = refusal.what();
    EXPECT_EQ(message.find("unknown setting BELLWORT_SOUNDS;"), 0u) << message;
    for (const KnownSetting* setting : KnownSettings()) {
      // SHELL is in the table too, but a name without the prefix is never refused, so the message
      // needn't list it.
      if (!setting->name.starts_with("BELLWORT_")) continue;
      EXPECT_NE(message.find(std::string(setting->name)), std::string::npos) << setting->name;
    }
    EXPECT_NE(message.find("BELLWORT_DRIVE_X"), std::string::npos) << message;
    // Searches the whole message, so the word may not come in by way of a setting's description
    // either.
    EXPECT_EQ(message.find("off"), std::string::npos) << "values are not repeated: " << message;
  }
  ::setenv("BELLWORT_PRINTR", "x", 1);
  EXPECT_THROW(RefuseUnknownSettings(), std::invalid_argument);
  // Called by hand to clear both names before the last check; gtest calls it again afterwards,
  // which does no harm as unsetting an absent name does nothing. The check also needs the tests to
  // be started without unknown BELLWORT_ names.
  TearDown();
  EXPECT_NO_THROW(RefuseUnknownSettings());
}

// An environment of the given variables and nothing else.
SettingLookup Environment(std::map<std::string, std::string> variables) {
  // The lookup owns its map, so it can outlive the call that made it. An absent name gives nullopt
  // and one set to nothing gives an empty string, which lets the tests tell unset from empty.
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(std::string(name));
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// Each setting read through its entry: unset and empty mean its default, a value is read by
// the entry's reader, and one it cannot read is refused.
TEST(Read, EachSettingFromItsTextOrItsDefault) {
  // nullopt leaves the variable out, while "" sets it to nothing. Both must give 50, so the
  // default has to be put in before the text is read as a number: "" is not one.
  const auto escWait = [](std::optional<std::string> text) {
    std::map<std::string, std::string> variables;
    if (text) variables["BELLWORT_ESC_MS"] = *text;
    return Read(kEscWaitSetting, Environment(variables));
  };
  EXPECT_EQ(escWait(std::nullopt), 50);
  EXPECT_EQ(escWait(""), 50);
  EXPECT_EQ(escWait("120"), 120);
  EXPECT_THROW(escWait("soon"), std::invalid_argument);

  const auto sound = [](const char* text) {
    return Read(kSoundSetting, Environment({{"BELLWORT_SOUND", text}}));
  };
  EXPECT_TRUE(std::holds_alternative<sound::Auto>(Read(kSoundSetting, Environment({}))));
  EXPECT_TRUE(std::holds_alternative<sound::Auto>(sound("")));
  EXPECT_TRUE(std::holds_alternative<sound::Off>(sound("off")));
  // std::get throws when the variant holds another alternative, so this checks the kind of setting
  // along with its path.
  EXPECT_EQ(std::get<sound::File>(sound("file:t.log")).path, "t.log");
  EXPECT_THROW(sound("loud"), std::invalid_argument);

  const auto printer = [](const char* text) {
    return Read(kPrinterSetting, Environment({{"BELLWORT_PRINTER", text}}));
  };
  EXPECT_TRUE(std::holds_alternative<printer::Auto>(Read(kPrinterSetting, Environment({}))));
  // The queue is what follows the colon; with nothing there the setting is still taken, with an
  // empty queue name.
  EXPECT_EQ(std::get<printer::Cups>(printer("cups:")).queue, "");
  EXPECT_EQ(std::get<printer::Cups>(printer("cups:q")).queue, "q");
  EXPECT_EQ(std::get<printer::Device>(printer("/dev/usb/lp9")).path, "/dev/usb/lp9");
  EXPECT_EQ(std::get<printer::File>(printer("file:out")).path, "out");
  EXPECT_THROW(printer("lpt1"), std::invalid_argument);
  // This one has the form of a device path, so it is refused for what it names, a directory, and
  // not for its spelling as lpt1 is.
  EXPECT_THROW(printer("/"), std::invalid_argument) << "not a character device";

  const ComspecSetting unset = Read(kComspecSetting, Environment({}));
  EXPECT_EQ(unset.kind, ComspecSetting::Kind::kDefaultShell);
  EXPECT_EQ(unset.words, (std::vector<std::string>{"/bin/sh", "-c"}));
  EXPECT_EQ(Read(kComspecSetting, Environment({{"BELLWORT_COMSPEC", "dosbox"}})).kind,
            ComspecSetting::Kind::kDosBox);
  // A command that is neither a known shell nor dosbox is still split into its words.
  EXPECT_EQ(Read(kComspecSetting, Environment({{"BELLWORT_COMSPEC", "/x/y -c"}})).words,
            (std::vector<std::string>{"/x/y", "-c"}));

  EXPECT_EQ(Read(kAlertCommandSetting, Environment({})), "");
  // The value comes back whole, its space included, and is not split into words as
  // BELLWORT_COMSPEC is.
  EXPECT_EQ(Read(kAlertCommandSetting, Environment({{"BELLWORT_ALERT_COMMAND", "a b"}})), "a b");
  EXPECT_EQ(Read(kShellSetting, Environment({})), "/bin/sh");
  // A SHELL that doesn't exist falls back to /bin/sh without an error, where a bad BELLWORT_NOTIFY
  // is refused.
  EXPECT_EQ(Read(kShellSetting, Environment({{"SHELL", "/nonexistent/sh"}})), "/bin/sh");
  EXPECT_EQ(Read(kNotifySetting, Environment({{"BELLWORT_NOTIFY", "osc99"}})).protocol,
            NotifyProtocol::kOsc99);
  EXPECT_THROW(Read(kNotifySetting, Environment({{"BELLWORT_NOTIFY", "yes"}})),
               std::invalid_argument);
}

// The result is keyed by capital letters. The empty D is left out and not mapped to an empty path,
// the relative "board" stays as written, and BELLWORT_DRIVES_E is passed over without an error,
// since refusing unknown names is the work of RefuseUnknownSettings.
TEST(ReadDriveSettings, EachLetterThatIsSetAndNotEmpty) {
  const DosPaths::DriveMap drives = ReadDriveSettings(Environment({
      {"BELLWORT_DRIVE_C", "/srv/pcb"},
      {"BELLWORT_DRIVE_D", ""},
      {"BELLWORT_DRIVE_Z", "board"},
      {"BELLWORT_DRIVES_E", "/srv/e"},
      {"BELLWORT_DRIVE_f", "/srv/f"},      // start-up takes a small letter, so it maps its drive
      {"BELLWORT_DRIVE_c", "/srv/other"},  // but the capital wins
  }));
  EXPECT_EQ(drives, (DosPaths::DriveMap{{'C', "/srv/pcb"}, {'F', "/srv/f"}, {'Z', "board"}}));
}

}  // namespace
}  // namespace bellwort
