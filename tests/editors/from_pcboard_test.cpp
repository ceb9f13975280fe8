/*
 * Writes a PCBOARD.DAT below a fake platform's root, runs SetFromPcboard on it, and checks the
 * status, the report, the failure text and the BELLWORT.CFG that results. PcboardDatText builds
 * the input; the fixture's run() makes the call and config() reads the result back as lines. The
 * input must be written before run(), and config() has something to read only when a BELLWORT.CFG
 * exists. The last test also calls ReadPcboardDat directly.
 */
#include "setwell/from_pcboard.h"

#include <gtest/gtest.h>

#include <map>

#include "setwell/pcboard_dat.h"
#include "setwell/setwell.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::CrLfLines;
using testing::FakePlatform;

constexpr const char* kPassword = "SYSOPSECRET";

// A node's PCBOARD.DAT of the given version and length: every line names its number except
// the ones Bellwort reads, and line 3 holds the sysop's password.
std::string PcboardDatText(const std::string& version, int lineCount,
                           const std::map<int, std::string>& changes = {}) {
  std::map<int, std::string> lines{
      {1, "*** PCBoard Version " + version + " ***"},
      {3, kPassword},
      {26, "C:\\PCB\\GEN"},
      {28, "C:\\PCB\\MAIN\\"},
      {29, "C:\\PCB\\MAIN\\USERS"},
      {30, "C:\\PCB\\MAIN\\CALLER2"},
      {32, "C:\\PCB\\MAIN\\PWRD  "},
      {41, "C:\\PCB\\MAIN\\USERNET.DAT"},
      {91, "2"},
      {200, "C:\\PCB\\GEN\\PCBSTATS.DAT"},
  };
  for (const auto& [line, text] : changes) lines[line] = text;
  std::vector<std::string> text;
  for (int line = 1; line <= lineCount; ++line) {
    const auto found = lines.find(line);
    text.push_back(found != lines.end() ? found->second : "field " + std::to_string(line));
  }
  return CrLfLines(text);
}

// The fake's root is drive C:, so the default path of run() and the "PCB/NODE2/PCBOARD.DAT" given
// to writeFile are the same file.
class FromPcboardTest : public ::testing::Test {
 protected:
  FromPcboardResult run(const std::string& path = "C:\\PCB\\NODE2\\PCBOARD.DAT") {
    return SetFromPcboard(fake.platform(), path);
  }
  std::vector<std::string> config() const {
    std::vector<std::string> lines;
    const std::string text = fake.readFile("BELLWORT.CFG");
    for (std::size_t at = 0; at < text.size();) {
      // The text must end in CR LF: the step of 2 relies on the pair having been found.
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  FakePlatform fake;
};

TEST_F(FromPcboardTest, ANewFileTakesTheBoardsPathsAndReportsEachLine) {
  fake.writeFile("PCB/NODE2/PCBOARD.DAT", PcboardDatText("15.0", 272));
  const FromPcboardResult result = run();
  ASSERT_EQ(result.status, 0) << result.failure;
  // Starting from the defaults makes the comparison cover the untouched lines too: 1, 2, 8, 9 and
  // 11 must come out as they went in.
  std::vector<std::string> expected(DefaultConfigurationLines().begin(),
                                    DefaultConfigurationLines().end());
  expected[2] = "C:\\PCB\\MAIN\\USERNET.DAT";
  expected[3] = "C:\\PCB\\MAIN\\";
  expected[4] = "C:\\PCB\\MAIN\\USERS";
  expected[5] = "C:\\PCB\\MAIN\\CALLER";  // without node 2's number
  expected[6] = "C:\\PCB\\GEN\\";         // a prefix ends in a backslash
  expected[9] = "C:\\PCB\\MAIN\\PWRD";
  expected[11] = "C:\\PCB\\NODE2";
  expected[12] = "C:\\";  // the current directory is C:'s root
  expected[13] = "C:\\PCB\\GEN\\PCBSTATS.DAT";
  EXPECT_EQ(config(), expected);
  EXPECT_EQ(result.report,
            "line 3, node status file: C:\\PCB\\MAIN\\USERNET.DAT -> C:\\PCB\\MAIN\\USERNET.DAT\n"
            "line 4, user index directory: C:\\PCB\\MAIN\\ -> C:\\PCB\\MAIN\\\n"
            "line 5, users file: C:\\PCB\\MAIN\\USERS -> C:\\PCB\\MAIN\\USERS\n"
            "line 6, caller log: C:\\PCB\\MAIN\\CALLER -> C:\\PCB\\MAIN\\CALLER\n"
            "line 7, node chat directory: C:\\PCB\\GEN\\ -> C:\\PCB\\GEN\\\n"
            "line 10, PWRD file: C:\\PCB\\MAIN\\PWRD -> C:\\PCB\\MAIN\\PWRD\n"
            "line 12, PCBOARD.DAT directory: C:\\NODE3 -> C:\\PCB\\NODE2\n"
            "line 14, PCBSTATS.DAT: C:\\PCB\\GEN\\PCBSTATS.DAT -> C:\\PCB\\GEN\\PCBSTATS.DAT\n"
            "BELLWORT.CFG made from C:\\PCB\\NODE2\\PCBOARD.DAT\n");
}

TEST_F(FromPcboardTest, AnOldFileKeepsItsOtherLinesAndALinuxPathWorksToo) {
  std::vector<std::string> old{"first reserved", "second reserved"};
  // With the two reserved lines this gives 14 lines, each with its own text, so a value that lands
  // on the wrong line is noticed.
  for (int line = 3; line <= 14; ++line) old.push_back("OLD" + std::to_string(line));
  fake.writeFile("BELLWORT.CFG", CrLfLines(old));
  const std::filesystem::path dat = fake.writeFile(
      "board/n2/PCBOARD.DAT", PcboardDatText("15.0", 272, {{41, "D:\\NET\\USERNET.DAT"}}));
  const FromPcboardResult result = run(dat.string());
  ASSERT_EQ(result.status, 0) << result.failure;
  const std::vector<std::string> lines = config();
  ASSERT_EQ(lines.size(), 14u);
  for (int kept : {1, 2, 8, 9, 11, 13}) {
    EXPECT_EQ(lines[static_cast<std::size_t>(kept - 1)], old[static_cast<std::size_t>(kept - 1)]);
  }
  EXPECT_EQ(lines[2], "D:\\NET\\USERNET.DAT");
  EXPECT_EQ(lines[11], "C:\\board\\n2");  // the Linux path lies on drive C:
  EXPECT_NE(result.report.find("line 3, node status file: OLD3 -> D:\\NET\\USERNET.DAT\n"),
            std::string::npos)
      << result.report;
  // An existing file is reported as "written from", a new one as "made from".
  EXPECT_NE(result.report.find("BELLWORT.CFG written from"), std::string::npos);
}

TEST_F(FromPcboardTest, ALinuxPathOnNoMappedDriveGivesAnAbsoluteLine12) {
  // Drive C: now covers only the folder pcb, which leaves the folder elsewhere outside the mapped
  // drives.
  fake.paths = DosPaths({{'C', (fake.root() / "pcb").string()}});
  fake.writeFile("elsewhere/n2/PCBOARD.DAT", PcboardDatText("15.0", 272));
  const FromPcboardResult result = run("elsewhere/n2/PCBOARD.DAT");
  ASSERT_EQ(result.status, 0) << result.failure;
  EXPECT_EQ(config()[11], std::filesystem::current_path().string() + "/elsewhere/n2");
}

TEST_F(FromPcboardTest, APcboard14FileHasNoLine200AndLine14StaysAsItWas) {
  fake.writeFile("PCB/NODE2/PCBOARD.DAT", PcboardDatText("14.5", 198));
  const FromPcboardResult result = run();
  ASSERT_EQ(result.status, 0) << result.failure;
  // There was no BELLWORT.CFG before, so "as it was" means the default value here.
  EXPECT_EQ(config()[13], DefaultConfigurationLines()[13]);
  EXPECT_NE(result.report.find("note: C:\\PCB\\NODE2\\PCBOARD.DAT has no line 200 (PCBSTATS.DAT): "
                               "PCBoard 14.x keeps no such line, so line 14 stays as it was\n"),
            std::string::npos)
      << result.report;
  EXPECT_EQ(result.report.find("line 14,"), std::string::npos);
}

TEST_F(FromPcboardTest, AFileThatIsNoPcboardDatOrLacksALineIsRefusedNamingTheLine) {
  const struct {
    const char* what;
    std::string bytes;
    std::string failure;
  } cases[] = {
      {"another file", "[dosbox]\r\nmemsize=16\r\n",
       "C:\\PCB\\NODE2\\PCBOARD.DAT line 1 is \"[dosbox]\", not PCBoard's version line"},
      {"an empty file", "", "C:\\PCB\\NODE2\\PCBOARD.DAT line 1 is empty"},
      {"a control sequence in line 1", "\x1b]0;owned\x07\r\n",
       "line 1 is \"\\x1b]0;owned\\x07\", not"},
      {"a 15.x file cut short", PcboardDatText("15.0", 40),
       "C:\\PCB\\NODE2\\PCBOARD.DAT has no line 41: it ends after line 40, so BELLWORT.CFG was "
       "not written"},
      {"a 15.x file without line 200", PcboardDatText("15.0", 198), "has no line 200"},
      {"an empty users file line", PcboardDatText("15.0", 272, {{29, "   "}}),
       "C:\\PCB\\NODE2\\PCBOARD.DAT has an empty line 29, so BELLWORT.CFG was not written"},
      {"no node number", PcboardDatText("15.0", 272, {{91, ""}}), "has an empty line 91"},
  };
  // One fake serves all the cases, so a BELLWORT.CFG left behind by one of them would fail those
  // after it as well.
  for (const auto& c : cases) {
    fake.writeFile("PCB/NODE2/PCBOARD.DAT", c.bytes);
    const FromPcboardResult result = run();
    EXPECT_EQ(result.status, 1) << c.what;
    // A substring search, since some cases give only the part of the message that tells them
    // apart.
    EXPECT_NE(result.failure.find(c.failure), std::string::npos)
        << c.what << ": " << result.failure;
    EXPECT_EQ(result.report, "") << c.what;
    EXPECT_FALSE(fake.fileExists("BELLWORT.CFG")) << c.what;
  }
}

TEST_F(FromPcboardTest, TheFileOrBellwortCfgThatCannotBeUsedIsNamedAndNothingIsWritten) {
  FromPcboardResult result = run("Q:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.failure.find("cannot read Q:\\PCB\\PCBOARD.DAT"), std::string::npos);
  EXPECT_NE(result.failure.find("drive Q: is not mapped"), std::string::npos) << result.failure;

  // Drive C: is mapped but has no such folder, so this failure comes from the file and not from
  // the drive.
  result = run("C:\\PCB\\NODE9\\PCBOARD.DAT");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.failure.find("cannot read C:\\PCB\\NODE9\\PCBOARD.DAT"), std::string::npos);

  fake.writeFile("PCB/NODE2/PCBOARD.DAT", PcboardDatText("15.0", 272));
  // PCBOARD.DAT is good this time; the run must fail because of the short BELLWORT.CFG, and must
  // leave its three lines alone.
  fake.writeFile("BELLWORT.CFG", CrLfLines({"one", "two", "three"}));
  result = run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.failure.find("BELLWORT.CFG holds 3 lines"), std::string::npos);
  EXPECT_EQ(fake.readFile("BELLWORT.CFG"), CrLfLines({"one", "two", "three"}));
}

TEST_F(FromPcboardTest, TheSysopPasswordIsNeverKeptShownOrCopied) {
  fake.writeFile("PCB/NODE2/PCBOARD.DAT", PcboardDatText("15.0", 272, {{30, "C:\\LOGS\\CALLS"}}));
  const FromPcboardResult result = run();
  ASSERT_EQ(result.status, 0);
  // A caller log that does not end in the node number is taken whole, with a note.
  EXPECT_EQ(config()[5], "C:\\LOGS\\CALLS");
  EXPECT_NE(result.report.find("does not end in the node number 2 of line 91"), std::string::npos);
  EXPECT_EQ(result.report.find(kPassword), std::string::npos);
  EXPECT_EQ(fake.readFile("BELLWORT.CFG").find(kPassword), std::string::npos);

  // Even asked for, line 3 is not read.
  const int wanted[] = {2, 3, 4};
  const PcboardDat dat =
      ReadPcboardDat((fake.root() / "PCB/NODE2/PCBOARD.DAT").string(), "PCBOARD.DAT", wanted);
  EXPECT_EQ(dat.majorVersion, 15);
  EXPECT_EQ(dat.lines.count(3), 0u);
  EXPECT_EQ(dat.lines.at(2), "field 2");
  EXPECT_EQ(dat.lines.at(4), "field 4");
  // The file has 272 lines, but the count stops at 4, the highest line asked for.
  EXPECT_EQ(dat.lineCount, 4);
}

}  // namespace
}  // namespace bellwort
