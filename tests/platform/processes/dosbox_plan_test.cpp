// The DOSBox run planned for a command line, a drive mapping and a current directory.
#include "platform/processes/dosbox_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using Lines = std::vector<std::string>;

// The autoexec's lines after its section name.
Lines AutoexecLines(const DosBoxPlan& plan) {
  Lines lines;
  std::string current;
  for (char c : plan.autoexec) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!lines.empty() && lines.front() == "[autoexec]") lines.erase(lines.begin());
  return lines;
}

struct Host {
  FakePlatform fake;
  std::string dir(const std::string& relative) {
    std::filesystem::create_directories(fake.root() / relative);
    return (fake.root() / relative).string();
  }
  std::string work() { return dir("work"); }
};

TEST(DosBoxPlan, WithoutADisplayTheLineRunsAsTypedWithItsOutputCaptured) {
  Host host;
  const std::string c = host.dir("c");
  const std::string d = host.dir("my board");
  const std::string work = host.work();
  const DosBoxPlan plan = PlanDosBoxRun({{{'C', c}, {'D', d}},
                                         host.dir("c/NODE3"),
                                         "PCBPACK /AREA:1;3-5 /KEEP 100%",
                                         work,
                                         "",
                                         false});
  ASSERT_EQ(plan.refusal, "");
  EXPECT_EQ(AutoexecLines(plan),
            (Lines{"@mount C \"" + c + "\"", "@mount D \"" + d + "\"",
                   "@mount Y \"" + work + "/capture\"", "@C:", "@cd \\NODE3",
                   "@> Y:\\STDOUT.TXT PCBPACK /AREA:1;3-5 /KEEP 100%%", "@exit"}));
  EXPECT_EQ(plan.arguments,
            (Lines{"dosbox", "-conf", work + "/settings.conf", "-conf", work + "/autoexec.conf"}));
  EXPECT_EQ(plan.settingsFile, work + "/settings.conf");
  EXPECT_EQ(plan.autoexecFile, work + "/autoexec.conf");
  EXPECT_EQ(plan.captureFile, work + "/capture/STDOUT.TXT");
  EXPECT_EQ(plan.environment, (Lines{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"}));
  for (const char* setting : {"cycles=max\n", "nosound=true\n", "pcspeaker=false\n"}) {
    EXPECT_NE(plan.settings.find(setting), std::string::npos) << setting;
  }
}

// Every mapped drive from A to Y is mounted; Z: is DOSBox's own. The current drive is the
// one whose directory holds the current directory most closely.
TEST(DosBoxPlan, DrivesAndTheCurrentDirectory) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, const char*>> drives;  // letter, directory below the root
    const char* current;
    Lines mounts;         // letters mounted, the capture drive last
    const char* drive;    // the current drive line
    const char* cd;       // the directory line
    const char* refusal;  // "" when it runs
  } cases[] = {
      {"drive A", {{'A', "a"}}, "a/X", {"A", "Y"}, "@A:", "@cd \\X", ""},
      {"the drive root", {{'C', "c"}}, "c", {"C", "Y"}, "@C:", "@cd \\", ""},
      {"nested drives",
       {{'C', "c"}, {'D', "c/pcb"}},
       "c/pcb/main",
       {"C", "D", "Y"},
       "@D:",
       "@cd \\main",
       ""},
      {"a directory outside every drive",
       {{'C', "c"}},
       "elsewhere",
       {"C", "D", "Y"},
       "@D:",
       "@cd \\",
       ""},
      {"Z: is not mounted",
       {{'C', "c"}, {'Z', "z"}},
       "c/NODE3",
       {"C", "Y"},
       "@C:",
       "@cd \\NODE3",
       ""},
      {"the current directory on Z:",
       {{'C', "c"}, {'Z', "z"}},
       "z/X",
       {},
       "",
       "",
       "DOSBox keeps drive Z: for itself: Z: cannot be the current drive there"},
      {"a name DOSBox does not know",
       {{'C', "c"}},
       "c/longdirectoryname",
       {},
       "",
       "",
       "DOSBox cannot enter longdirectoryname: not a DOS 8.3 name"},
  };
  for (const Case& c : cases) {
    Host host;
    DosPaths::DriveMap drives;
    for (const auto& [letter, directory] : c.drives) drives[letter] = host.dir(directory);
    const DosBoxPlan plan =
        PlanDosBoxRun({drives, host.dir(c.current), "PCBNUM", host.work(), "", false});
    EXPECT_EQ(plan.refusal, c.refusal) << c.what;
    if (!plan.refusal.empty()) continue;
    Lines mounts;
    std::string drive, cd;
    for (const std::string& line : AutoexecLines(plan)) {
      if (line.starts_with("@mount ")) mounts.push_back(line.substr(7, 1));
      if (line.size() == 3 && line[2] == ':') drive = line;
      if (line.starts_with("@cd ")) cd = line;
    }
    EXPECT_EQ(mounts, c.mounts) << c.what;
    EXPECT_EQ(drive, c.drive) << c.what;
    EXPECT_EQ(cd, c.cd) << c.what;
  }
}

TEST(DosBoxPlan, EveryDriveFromAToYLeavesNoneForTheCapture) {
  Host host;
  DosPaths::DriveMap drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    drives[letter] = host.dir(std::string(1, letter));
  const DosBoxPlan plan = PlanDosBoxRun({drives, host.dir("C"), "PCBNUM", host.work(), "", false});
  ASSERT_EQ(plan.refusal, "");
  const Lines lines = AutoexecLines(plan);
  ASSERT_EQ(lines.size(), 25u + 4u);
  EXPECT_EQ(lines[0], "@mount A \"" + drives['A'] + "\"");
  EXPECT_EQ(lines[24], "@mount Y \"" + drives['Y'] + "\"");
  EXPECT_EQ(lines[27], "@PCBNUM");
  EXPECT_EQ(plan.captureFile, "");
}

// DOSBox's MOUNT takes a directory in double quotes, blanks and all; one with a double quote
// or a control character in its name cannot be said to it.
TEST(DosBoxPlan, DirectoryNamesAsDosBoxNeedsThem) {
  struct Case {
    const char* directory;
    const char* mountedAs;  // the name between the quotes, below the root
    const char* refusal;
  } cases[] = {
      {"with blanks", "with blanks", ""},
      {"50% off", "50%% off", ""},
      {"semi;colon>and<more", "semi;colon>and<more", ""},
      {"a\"quote", "", "its name holds a \""},
      {"tab\there", "", "its name holds a control character"},
  };
  for (const Case& c : cases) {
    Host host;
    const std::string directory = host.dir(c.directory);
    const DosBoxPlan plan =
        PlanDosBoxRun({{{'C', directory}}, directory, "PCBNUM", host.work(), "", false});
    if (*c.refusal != '\0') {
      EXPECT_EQ(plan.refusal, "DOSBox cannot mount C: " + directory + ": " + c.refusal)
          << c.directory;
      continue;
    }
    ASSERT_EQ(plan.refusal, "") << c.directory;
    EXPECT_EQ(AutoexecLines(plan)[0],
              "@mount C \"" + host.fake.root().string() + "/" + c.mountedAs + "\"")
        << c.directory;
  }
}

TEST(DosBoxPlan, WithADisplayOrAConfigurationOfTheSysop) {
  Host host;
  const std::string c = host.dir("c");
  const std::string work = host.work();
  // A window shows the program: nothing is captured, the video driver is SDL's own.
  DosBoxPlan plan = PlanDosBoxRun({{{'C', c}}, c, "PCBSETUP", work, "", true});
  EXPECT_EQ(AutoexecLines(plan),
            (Lines{"@mount C \"" + c + "\"", "@C:", "@cd \\", "@PCBSETUP", "@exit"}));
  EXPECT_EQ(plan.environment, Lines{"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(plan.captureFile, "");
  // The sysop's file comes after the settings, which it may change, and before the run; a
  // drive it mounted gives way to the mapping.
  plan = PlanDosBoxRun({{{'C', c}}, c, "PCBSETUP", work, "/home/sysop/pcb.conf", true});
  EXPECT_EQ(plan.arguments, (Lines{"dosbox", "-conf", work + "/settings.conf", "-conf",
                                   "/home/sysop/pcb.conf", "-conf", work + "/autoexec.conf"}));
  EXPECT_EQ(AutoexecLines(plan)[0], "@mount -u C");
  EXPECT_EQ(AutoexecLines(plan)[1], "@mount C \"" + c + "\"");
  // The DOS shell key: a DOS prompt that stays until EXIT.
  plan = PlanDosBoxRun({{{'C', c}}, c, "", work, "", true});
  EXPECT_EQ(AutoexecLines(plan), (Lines{"@mount C \"" + c + "\"", "@C:", "@cd \\"}));
  // A line end would end the line in the autoexec.
  plan = PlanDosBoxRun({{{'C', c}}, c, "ECHO A\r\nDEL X", work, "", false});
  EXPECT_EQ(plan.refusal, "DOSBox cannot run a command line that holds a line end");
}

// DOSBox stops at once, with status 0 and nothing run, when the autoexec passes what it
// holds: the plan counts the bytes first, the sysop's own [autoexec] with them.
TEST(DosBoxPlan, AnAutoexecLongerThanDosBoxHoldsIsRefused) {
  struct Case {
    int drives;
    std::size_t sysopBytes;
    bool refused;
  } cases[] = {{8, 0, false}, {20, 0, true}, {8, 2400, true}, {1, 0, false}};
  for (const Case& c : cases) {
    Host host;
    DosPaths::DriveMap drives;
    for (int i = 0; i < c.drives; ++i) {
      const char letter = static_cast<char>('C' + i);
      drives[letter] = host.dir(std::string(200, 'x') + letter);
    }
    const std::string here = drives['C'];
    DosBoxRequest request{drives, here, "PCBNUM /NODE:1", host.work(), "", false};
    request.sysopAutoexecBytes = c.sysopBytes;
    const DosBoxPlan plan = PlanDosBoxRun(request);
    const std::size_t bytes = AutoexecBytes(plan.autoexec) + c.sysopBytes;
    SCOPED_TRACE(std::to_string(c.drives) + " drives, " + std::to_string(bytes) + " bytes");
    EXPECT_EQ(bytes > kDosBoxAutoexecBytes, c.refused);
    EXPECT_EQ(plan.refusal, c.refused ? "DOSBox's autoexec would be " + std::to_string(bytes) +
                                            " bytes, over its 4096: map shorter directories"
                                      : "");
  }
}

TEST(DosBoxPlan, AutoexecBytesCountOnlyItsSection) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"[autoexec]\n", 0},
      {"[autoexec]\nmount c /x\n", 12},
      {"[autoexec]\r\nA\r\n\r\nB", 8},
      {"[cpu]\ncycles=max\n[AutoExec]\nKEYB GR\n[sdl]\nfullscreen=true\n", 9},
      {"  [autoexec] ; ours\nX\n[autoexec2]\nY\n", 3},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(AutoexecBytes(text), bytes) << text;
}

TEST(DosBoxPlan, DosNames) {
  const std::pair<const char*, bool> cases[] = {
      {"NODE3", true},        {"node3", true},    {"PCBOARD.DAT", true}, {"A", true},
      {"12345678.123", true}, {"MY~1", true},     {"123456789", false},  {"A.1234", false},
      {"A.B.C", false},       {"my dir", false},  {".", false},          {"..", false},
      {"NAME.", false},       {".HIDDEN", false}, {"A+B", false},        {"", false},
  };
  for (const auto& [name, dos] : cases) EXPECT_EQ(IsDosName(name), dos) << name;
}

}  // namespace
}  // namespace bellwort
