// The table of known settings: what every program's --help says of them, and which
// BELLWORT_ names start-up accepts.
#include "platform/program/known_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bellwort {
namespace {

// The words of a text as one line, whatever the wrapping.
std::string Words(const std::string& text) {
  std::string words;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) words.push_back(c);
    if (blank && !words.empty() && words.back() != ' ') words.push_back(' ');
  }
  return words;
}

// The help's lines after its heading.
std::vector<std::string> SettingLines(const std::string& help) {
  std::vector<std::string> lines;
  std::size_t start = help.find('\n') + 1;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    lines.push_back(help.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(EnvironmentHelp, EverySettingOfTheTableInOrderWithItsWholeTextFromColumn25) {
  constexpr std::size_t kText = 24;
  const std::vector<std::string> lines = SettingLines(EnvironmentHelp());
  std::size_t line = 0;
  for (const KnownSetting& setting : KnownSettings()) {
    SCOPED_TRACE(setting.synopsis);
    ASSERT_LT(line, lines.size());
    // The synopsis from column 3; its text beside it, or from the next line when it is too long.
    const std::string head = "  " + std::string(setting.synopsis);
    ASSERT_TRUE(lines[line].starts_with(head)) << lines[line];
    std::size_t textFrom = head.size();
    if (lines[line].size() == head.size()) {
      ++line;
      textFrom = 0;
      ASSERT_LT(line, lines.size());
    }
    ASSERT_GT(lines[line].size(), kText) << lines[line];
    EXPECT_EQ(lines[line].find_first_not_of(' ', textFrom), kText) << lines[line];
    std::string text = lines[line].substr(kText);
    for (++line; line < lines.size() && lines[line].starts_with(std::string(kText, ' ')); ++line) {
      text += ' ' + lines[line].substr(kText);
    }
    EXPECT_EQ(Words(text), Words(std::string(setting.help)));
  }
  EXPECT_EQ(line, lines.size()) << "lines after the last setting";
}

TEST(EnvironmentHelp, EveryLineFitsAn80ColumnTerminalAndTextStartsInColumn25) {
  const std::string help = EnvironmentHelp();
  ASSERT_EQ(help.back(), '\n');
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    const std::string line = help.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    // A continuation line of a setting's text.
    if (line.starts_with("   ")) {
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
    const std::vector<std::string> unknown = UnknownSettingNames({c.entry});
    EXPECT_EQ(unknown.empty(), c.known) << c.entry;
  }
  EXPECT_EQ(UnknownSettingNames({"HOME=/root", "BELLWORT_SOUNDS=off", "BELLWORT_SOUND=off",
                                 "BELLWORT_PRINTR=cups:"}),
            (std::vector<std::string>{"BELLWORT_SOUNDS", "BELLWORT_PRINTR"}));
}

// The whole environment of this process, as start-up sees it.
class ProcessEnvironment : public ::testing::Test {
 protected:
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
    for (const KnownSetting& setting : KnownSettings()) {
      if (!setting.name.starts_with("BELLWORT_")) continue;
      EXPECT_NE(message.find(std::string(setting.name)), std::string::npos) << setting.name;
    }
    EXPECT_NE(message.find("BELLWORT_DRIVE_X"), std::string::npos) << message;
    EXPECT_EQ(message.find("off"), std::string::npos) << "values are not repeated: " << message;
  }
  ::setenv("BELLWORT_PRINTR", "x", 1);
  EXPECT_THROW(RefuseUnknownSettings(), std::invalid_argument);
  TearDown();
  EXPECT_NO_THROW(RefuseUnknownSettings());
}

}  // namespace
}  // namespace bellwort
