// The DOS command line made into a line for /bin/sh, the default command processor.
#include "platform/processes/shell_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/processes/command_processor_setting.h"
#include "platform/processes/commands.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

TEST(ShellLine, QuotesOnlyTypedWordsTheShellWouldRead) {
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"/AREA:1-5 /FAST", "/AREA:1-5 /FAST"},
      {"/CAP:LIST.TXT  /DATE:010199", "/CAP:LIST.TXT  /DATE:010199"},
      {"/AREA:1;3-5", "'/AREA:1;3-5'"},
      {"/FAST >LOG", "/FAST '>LOG'"},
      {"$(REBOOT) `X`", "'$(REBOOT)' '`X`'"},
      // A quote inside a word goes in double quotes: no backslash stands outside quotes,
      // where the command processor takes it for a DOS path character.
      {"/NAME:O'NEIL", "'/NAME:O'\"'\"'NEIL'"},
      {"/CAP:C:\\OUT.TXT", "'/CAP:C:\\OUT.TXT'"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteTypedWords(c.typed), c.want) << c.typed;
}

// Only what the sysop typed is quoted; the program's own text (a menu command, say) keeps
// what the shell makes of it, and backslashes outside single quotes are doubled throughout.
TEST(ShellLine, TypedPartsQuotedAndBackslashesKept) {
  struct Case {
    CommandLine line;
    const char* want;
  } cases[] = {
      {CommandLine("PCBPACK ").addTyped("/AREA:1;3-5").add(" ").addTyped("/KEEP"),
       "PCBPACK '/AREA:1;3-5' /KEEP"},
      {CommandLine("PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:").addTyped("3;X").add(" "),
       "PCBSTATS /FILE:C:\\\\PCB\\\\GEN\\\\PCBSTATS.DAT /NODE:'3;X' "},
      {CommandLine("NOTAPROGRAM A;B > C:\\LOG"), "NOTAPROGRAM A;B > C:\\\\LOG"},
      {CommandLine("X ").addTyped("C:\\IN"), "X 'C:\\IN'"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultShellLine(c.line), c.want) << c.line.text();
}

// One quoter for every word the shell gets, typed or found: what it quotes comes back from
// the shell as it was, backslashes and quotes included.
TEST(ShellLine, OneQuoterForEveryWord) {
  struct Case {
    const char* word;
    const char* want;
  } cases[] = {
      {"PCBPACK", "PCBPACK"},
      {"/usr/local/bin/pcb-pack_2.0+x", "/usr/local/bin/pcb-pack_2.0+x"},
      {"/AREA:1,3=5@%", "/AREA:1,3=5@%"},
      {"", "''"},
      {"a b", "'a b'"},
      {"O'NEIL", "'O'\"'\"'NEIL'"},
      {"C:\\X", "'C:\\X'"},
      {";$(x)`y`|&<>*?[]~#!{}\"", "';$(x)`y`|&<>*?[]~#!{}\"'"},
      {"\xC4\x8E", "'\xC4\x8E'"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellQuoted(c.word), c.want) << c.word;
}

// A program found on PATH in a folder whose name the shell would read is quoted as a typed
// word is, so that it survives the doubling of backslashes.
TEST(ShellLine, AProgramFoundInAnOddFolderIsQuotedAlike) {
  testing::FakePlatform fake;
  const std::filesystem::path folder = fake.root() / "it's here";
  std::filesystem::create_directory(folder);
  std::ofstream(folder / "pcbpack") << "#!/bin/sh\n";
  ::chmod((folder / "pcbpack").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
  const std::string line = DefaultShellLine(CommandLine("PCBPACK /X"));
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(line, ShellQuoted((folder / "pcbpack").string()) + " /X");
}

// Which settings of BELLWORT_COMSPEC are the shell, whose typed words are quoted.
TEST(ComspecSetting, AnyPosixShellWithDashCIsTheShell) {
  using Kind = ComspecSetting::Kind;
  struct Case {
    const char* setting;
    Kind kind;
  } cases[] = {
      {"", Kind::kDefaultShell},
      {"/bin/sh -c", Kind::kDefaultShell},
      {"sh -c", Kind::kDefaultShell},
      {"bash -c", Kind::kDefaultShell},
      {"/bin/dash -c", Kind::kDefaultShell},
      {"/usr/local/bin/ksh -c", Kind::kDefaultShell},
      {"mksh -c", Kind::kDefaultShell},
      {"/opt/zsh/bin/zsh -c", Kind::kDefaultShell},
      {"busybox sh -c", Kind::kDefaultShell},
      {"/bin/busybox sh -c", Kind::kDefaultShell},
      {"bash", Kind::kOwnProgram},
      {"bash -e -c", Kind::kOwnProgram},
      {"bash -c -e", Kind::kOwnProgram},
      {"busybox -c", Kind::kOwnProgram},
      {"busybox ash -c", Kind::kOwnProgram},
      {"/usr/bin/env sh -c", Kind::kOwnProgram},
      {"bashful -c", Kind::kOwnProgram},
      {"/bin/sh/x -c", Kind::kOwnProgram},
      {"dosbox", Kind::kDosBox},
  };
  for (const Case& c : cases) {
    const ComspecSetting comspec = ReadComspecSetting(c.setting);
    EXPECT_EQ(comspec.kind, c.kind) << c.setting;
    if (c.kind == Kind::kDefaultShell && *c.setting != '\0') {
      EXPECT_EQ(comspec.words, SplitCommandWords(c.setting)) << c.setting;
    }
  }
  // Unset reaches the reader as empty (the settings table reads it so): the shell itself.
  EXPECT_EQ(ReadComspecSetting("").words, (std::vector<std::string>{"/bin/sh", "-c"}));
}

}  // namespace
}  // namespace bellwort
