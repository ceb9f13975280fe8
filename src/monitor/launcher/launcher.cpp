// Starting PCBoard's utilities and the monitor's two editors from the node monitor: the
// parameter screens, the command lines built from them, the directory changes around the
// utilities that need the board's PCBOARD.DAT, and the prompt after a run.
#include "monitor/launcher/launcher.h"

#include <string>
#include <string_view>
#include <vector>

#include "monitor/state/reload.h"
#include "platform/codecs/blanks.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr int kEntryColumn = 11;
constexpr int kEntryColour = 12;
// The frames' right edge stands in column 80; typing stays left of it.
constexpr int kEntryRowEnd = 79;

struct ReminderLine {
  int row;
  int column;
  const char* text;
};

void Frame(Platform& platform, int top, int bottom) {
  DrawFullWidthFrame(platform.video(), bottom, top);
}

void WriteReminders(Platform& platform, const std::vector<ReminderLine>& lines) {
  for (const ReminderLine& line : lines) {
    PrintAt(platform.video(), line.text, 0, line.row, line.column, attr::kBright);
  }
}

// The lower box that every parameter screen has, with its two entry labels.
void DrawParameterBox(Platform& platform) {
  VideoMemory& video = platform.video();
  PrintCentred(video, "[ Parameters ]", 17, attr::kTitle);
  PrintAt(video, "LINE 1:", 0, 19, 3, attr::kBody);
  PrintAt(video, "LINE 2:", 0, 21, 3, attr::kBody);
}

// One line entry echoed in the entry colour, blanks cut at both ends.
std::string ReadEntry(Platform& platform, int row) {
  Locate(platform, row, kEntryColumn);
  SetTextColor(platform, kEntryColour);
  return std::string(TrimBlanks(EnterValue(platform, kEntryRowEnd)));
}

// What the node monitor's status line says when a parameter screen ran nothing.
constexpr const char* kNothingRun = "LINE 1 was left empty, so nothing was run";

// A node number the board has (1 to its node count; any when the count is not known).
bool IsNodeNumber(std::string_view text, int nodes) {
  constexpr std::size_t kMostDigits = 5;
  if (text.empty() || text.size() > kMostDigits) return false;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && (nodes <= 0 || number <= nodes);
}

// The node entry of the statistics screen: empty, or a node number; anything else is read
// again, with what it needs said in the box's free row below it.
std::string ReadNodeEntry(Platform& platform, int nodes) {
  constexpr int kNodeRow = 12;
  constexpr int kHintRow = 13;
  VideoMemory& video = platform.video();
  const std::string inside(78, ' ');
  bool hinted = false;
  for (;;) {
    std::string node = ReadEntry(platform, kNodeRow);
    if (node.empty() || IsNodeNumber(node, nodes)) {
      if (hinted) PrintAt(video, inside, 0, kHintRow, 2, attr::kClear);
      return node;
    }
    const std::string hint =
        nodes > 0 ? "NODE # takes a node number from 1 to " + NumberText(nodes) + ", or nothing"
                  : "NODE # takes a node number, or nothing";
    PrintAt(video, inside, 0, kHintRow, 2, attr::kClear);
    PrintAt(video, hint, 0, kHintRow, 3, attr::kBright);
    PrintAt(video, inside.substr(0, kEntryRowEnd - kEntryColumn + 1), 0, kNodeRow, kEntryColumn,
            attr::kClear);
    hinted = true;
  }
}

struct Entries {
  std::string first;
  std::string second;
};

Entries ReadUpperCaseEntries(Platform& platform) {
  Entries entries;
  entries.first = UpperAscii(ReadEntry(platform, 19));
  entries.second = UpperAscii(ReadEntry(platform, 21));
  return entries;
}

// Entry 2 follows entry 1 after one blank, and only when there is one.
CommandLine& AddEntries(CommandLine& line, const Entries& entries) {
  line.addTyped(entries.first);
  if (!entries.second.empty()) line.add(" ").addTyped(entries.second);
  return line;
}

void AfterRunPrompt(Platform& platform) {
  Frame(platform, 19, 23);
  PrintCentred(platform.video(), "Press Any Key To Continue", 21, attr::kBody);
  platform.waitKey();
}

// The utilities that read PCBOARD.DAT run in line 12's directory; the monitor then goes
// back to its own, line 13, also when the utility could not be started, so that it never
// goes on working in the board's directory.
void RunInBoardDirectory(Platform& platform, const Configuration& config,
                         const CommandLine& commandLine) {
  const std::string home = "CD " + config.line(config_line::kHomeDirectory);
  platform.runCommand("CD " + config.line(config_line::kUtilityDirectory));
  try {
    platform.runCommand(commandLine);
  } catch (const RuntimeFailure&) {
    platform.runCommand(home);
    throw;
  }
  platform.runCommand(home);
}

void EditMenuDefinition(Platform& platform, ProgramValues& values) {
  ClearScreen(platform);
  platform.runCommand("KEYLOOM " + values.config.line(config_line::kMenuDefinitionFile));
  ClearScreen(platform);
}

void EditConfiguration(Platform& platform, ProgramValues& values) {
  ClearScreen(platform);
  platform.runCommand("SETWELL");
  ReloadConfiguration(platform, values);
  ClearScreen(platform);
}

void PackMessageBases(Platform& platform, ProgramValues& values) {
  const Configuration& config = values.config;
  ClearScreen(platform);
  Frame(platform, 17, 23);
  Frame(platform, 1, 15);
  DrawParameterBox(platform);
  PrintCentred(platform.video(), "[ Available Parameters To Pack MESSAGE Bases ]", 1, attr::kTitle);
  WriteReminders(platform,
                 {{3, 5, " /AREA:##;##-##     /CAP:[FILENAME].[EXT]    /CRC:[Number of Days]"},
                  {5, 5, " /DATE:MMDDYY       /DAYS:[Number of Days]   /FAST    /FORCE      "},
                  {7, 5, " /HELP     /INDEX     /KEEP     /KILLBAK     /KILLDUPS     /PURGE "},
                  {9, 5, " /MAXMSGS:[Number of Messages to keep in a conference     /NOCALLER"},
                  {11, 5, " /RENUMBER:[Number From Which To Begin Increment     /NOSIZE"},
                  {13, 5, " /RAMDISK:[Ram Drive]     /UPCASE"}});
  const Entries entries = ReadUpperCaseEntries(platform);
  if (entries.first.empty()) {
    values.statusNotice = kNothingRun;
    return;
  }
  ClearScreen(platform);
  CommandLine line("PCBPACK ");
  line.writesOutputOnly();
  RunInBoardDirectory(platform, config, AddEntries(line, entries));
  AfterRunPrompt(platform);
}

void PackUsersFile(Platform& platform, ProgramValues& values) {
  const Configuration& config = values.config;
  ClearScreen(platform);
  Frame(platform, 17, 23);
  Frame(platform, 1, 9);
  DrawParameterBox(platform);
  PrintCentred(platform.video(), "[ Available Parameters To Pack USER Base ]", 1, attr::kTitle);
  WriteReminders(platform, {{3, 10, " /CAP:[FILENAME].[EXT]     /DATE:MMDDYY     /FAST     /HELP"},
                            {5, 10, " /DAYS:[Number of Days]     /EXPDATE:MMDDYY     /KILLBAK"},
                            {7, 10, " /LEVEL:[Security Level]     /LOCK:DROP     /NOCALLER"}});
  const Entries entries = ReadUpperCaseEntries(platform);
  if (entries.first.empty()) {
    values.statusNotice = kNothingRun;
    return;
  }
  ClearScreen(platform);
  // The blank after the program name and the one before /USERS make two.
  CommandLine line("PCBPACK  /USERS ");
  line.writesOutputOnly();
  RunInBoardDirectory(platform, config, AddEntries(line, entries));
  AfterRunPrompt(platform);
}

void ChangeStatistics(Platform& platform, ProgramValues& values) {
  const Configuration& config = values.config;
  VideoMemory& video = platform.video();
  ClearScreen(platform);
  Frame(platform, 17, 23);
  Frame(platform, 1, 7);
  Frame(platform, 10, 14);
  PrintCentred(video, "[ Node # To Change ]", 10, attr::kTitle);
  PrintCentred(video, "[ Parameters ]", 17, attr::kTitle);
  PrintAt(video, "NODE #:", 0, 12, 3, attr::kBody);
  PrintAt(video, "LINE 1:", 0, 19, 3, attr::kBody);
  PrintAt(video, "LINE 2:", 0, 21, 3, attr::kBody);
  PrintCentred(video, "[ Available Parameters To Change Statistics ]", 1, attr::kTitle);
  WriteReminders(platform, {{3, 13, " /RESETNODE     /RESETALL     /MSGS:###     /UP:###"},
                            {5, 13, " /DOWN:###     /NAME:[name]     /CITY:[city]"}});
  const std::string node = ReadNodeEntry(platform, values.nodeCount);
  const Entries entries = ReadUpperCaseEntries(platform);
  if (entries.first.empty()) {
    values.statusNotice = kNothingRun;
    return;
  }
  ClearScreen(platform);
  CommandLine line("PCBSTATS /FILE:" + config.line(config_line::kStatisticsFile) + " /NODE:");
  line.addTyped(node).add(" ").writesOutputOnly();
  platform.runCommand(AddEntries(line, entries));
  AfterRunPrompt(platform);
}

void ResetCallerNumber(Platform& platform) {
  ClearScreen(platform);
  platform.runCommand(CommandLine("PCBNUM").writesOutputOnly());
  AfterRunPrompt(platform);
}

// The sysop works in these on their own screens; PCBFILER and PCBSM leave their last screen
// up until the sysop has read it. One that had a window of its own left the terminal blank, so
// the key is asked for there in words.
void RunFullScreenUtility(Platform& platform, const Configuration& config, const char* program,
                          bool waitForKey) {
  ClearScreen(platform);
  CommandLine line(program);
  RunInBoardDirectory(platform, config, line.needsScreen());
  if (!waitForKey) return;
  if (platform.commandRanInWindow()) {
    AfterRunPrompt(platform);
  } else {
    platform.waitKey();
  }
}

}  // namespace

void LaunchUtility(Platform& platform, ProgramValues& values, MonitorCommand command) {
  const Configuration& config = values.config;
  switch (command) {
    case MonitorCommand::kEditMenuDefinition: EditMenuDefinition(platform, values); break;
    case MonitorCommand::kEditConfiguration: EditConfiguration(platform, values); break;
    case MonitorCommand::kPackMessageBases: PackMessageBases(platform, values); break;
    case MonitorCommand::kPackUsersFile: PackUsersFile(platform, values); break;
    case MonitorCommand::kChangeStatistics: ChangeStatistics(platform, values); break;
    case MonitorCommand::kResetCallerNumber: ResetCallerNumber(platform); break;
    case MonitorCommand::kRunFiler: RunFullScreenUtility(platform, config, "PCBFILER", true); break;
    case MonitorCommand::kRunSm: RunFullScreenUtility(platform, config, "PCBSM", true); break;
    case MonitorCommand::kRunSetup:
      RunFullScreenUtility(platform, config, "PCBSETUP", false);
      break;
    default: break;
  }
}

}  // namespace bellwort
