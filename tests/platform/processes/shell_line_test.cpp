// The DOS command line made into a line for /bin/sh, the default command processor.
#include "platform/processes/shell_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bellwort
