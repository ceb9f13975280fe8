#include "monitor/lists/security_levels.h"

#include <algorithm>
#include <cmath>

#include "monitor/lists/lists.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/print_job.h"
#include "toolkit/screen.h"
#include "toolkit/text_file.h"

namespace bellwort {

namespace {

constexpr int kFirstRow = 5;
constexpr int kLastRow = 21;  // seventeen lines to a page
constexpr int kPromptRow = 23;
constexpr int kHeadingAttribute = 13;
constexpr int kDataLinesPerBlock = 63;
constexpr char kPrintedHeading[] = "Security Level           Time Allowed         K-Bytes Allowed";

// Twelve digits still keep the screen's and the printout's columns apart.
constexpr double kLargestShown = 999999999999.0;

std::int64_t FieldNumber(std::string_view field) {
  const double value = LeadingNumber(field);
  if (std::isnan(value)) return 0;
  return RoundHalfEven(std::clamp(value, -kLargestShown, kLargestShown));
}

// The field that starts at from and runs to the next comma; from moves past that comma, or to
// the end when there is none, so the later fields come out empty.
std::string_view NextField(std::string_view line, std::size_t& from) {
  if (from >= line.size()) return {};
  const std::size_t comma = line.find(',', from);
  const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
  const std::string_view field = line.substr(from, end - from);
  from = comma == std::string_view::npos ? line.size() : comma + 1;
  return field;
}

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

// The gaps keep the second and third numbers at print positions 39 and 62; a number too long
// for that still gets one blank so the numbers never run together.
std::string GapAfter(const std::string& number) {
  constexpr std::size_t kField = 23;
  return Blanks(number.size() < kField ? kField - number.size() : 1);
}

std::string PrintedHeading() {
  return Blanks(9) + kPrintedHeading;
}

std::vector<std::string> PrintoutHead() {
  return {Blanks(30) + " Security Levels ", "", PrintedHeading()};
}

std::string PrintedDataLine(const SecurityLevel& level);

// The printed lines of one line of the file: its numbers and, after every 63rd, the heading.
void AddPrintedLine(std::vector<std::string>& printed, const std::string& fileLine, int& counter) {
  printed.push_back(PrintedDataLine(ParseSecurityLevelLine(fileLine)));
  if (++counter == kDataLinesPerBlock) {
    printed.insert(printed.end(), {"", "", PrintedHeading()});
    counter = 0;
  }
}

std::string PrintedDataLine(const SecurityLevel& level) {
  const std::string s1 = NumberText(level.level);
  const std::string s2 = NumberText(level.timeAllowed);
  const std::string s3 = NumberText(level.kbytesAllowed);
  return Blanks(9) + Blanks(6) + s1 + GapAfter(s1) + s2 + GapAfter(s2) + s3;
}

void DrawListScreen(Platform& platform) {
  VideoMemory& video = platform.video();
  ClearScreen(platform);
  DrawFullWidthFrame(video, 23);
  PrintCentred(video, "[ Security Levels ]", 1, attr::kTitle);
  PrintAt(video, "Security Level", 0, 3, 10, kHeadingAttribute);
  PrintAt(video, "Time Allowed", 0, 3, 34, kHeadingAttribute);
  PrintAt(video, "K-Bytes Allowed", 0, 3, 55, kHeadingAttribute);
}

// Shows the list page by page; true when the sysop asks for the printout at its end.
bool ListSecurityLevels(Platform& platform, std::string_view fileName) {
  VideoMemory& video = platform.video();
  DrawListScreen(platform);
  // Read as it is shown: a file of any length is listed in the memory of one line.
  TextLineReader lines(platform, fileName);
  int row = kFirstRow - 1;
  while (const std::optional<std::string> line = lines.next()) {
    ++row;
    const SecurityLevel level = ParseSecurityLevelLine(*line);
    PrintAt(video, NumberText(level.level), 0, row, 16, attr::kBody);
    PrintAt(video, NumberText(level.timeAllowed), 0, row, 39, attr::kBody);
    PrintAt(video, NumberText(level.kbytesAllowed), 0, row, 61, attr::kBody);
    if (row == kLastRow) {
      row = kFirstRow - 1;
      PrintAt(video, "[ Screen Full. ESC To Quit Or Any Key To Continue ]", 0, kPromptRow, 14,
              attr::kTitle);
      if (platform.waitKey() == keys::Escape) return false;
      DrawListScreen(platform);
    }
  }
  PrintAt(video, "[ End Of Security Levels Press. F1 To Print Them Or Any Key To Continue ]", 0,
          kPromptRow, 3, attr::kTitle);
  return platform.waitKey().isScan(keys::kF1);
}

void PrintSecurityLevels(Platform& platform, std::string_view fileName) {
  PrintJob job(platform.printer(), "Bellwort Security Levels",
               "the printer did not take the security levels");
  TextLineReader lines(platform, fileName);
  for (const std::string& text : PrintoutHead()) job.line(text);
  int counter = 0;
  std::vector<std::string> printed;
  while (const std::optional<std::string> line = lines.next()) {
    printed.clear();
    AddPrintedLine(printed, *line, counter);
    for (const std::string& text : printed) job.line(text);
  }
  job.finish();
}

// True when the sysop wants the printout tried again.
bool ShowPrinterError(Platform& platform) {
  VideoMemory& video = platform.video();
  ClearScreen(platform);
  platform.bell();
  DrawFullWidthFrame(video, 5);
  PrintCentred(video, "[ PRINTER ERROR ]", 1, attr::kTitle);
  PrintCentred(video, " Check And Make Sure Your Printer Is Online And Has Paper ", 3,
               attr::kBright);
  PrintCentred(video, "[ Press ESC not to print or any key to print ]", 5, attr::kTitle);
  return platform.waitKey() != keys::Escape;
}

}  // namespace

SecurityLevel ParseSecurityLevelLine(std::string_view line) {
  SecurityLevel level;
  // The first field is the level's password, usually empty; it is passed over unread.
  const std::size_t password = line.find(',');
  if (password == std::string_view::npos) return level;
  std::size_t from = password + 1;
  level.level = FieldNumber(NextField(line, from));
  level.timeAllowed = FieldNumber(NextField(line, from));
  level.kbytesAllowed = FieldNumber(NextField(line, from));
  return level;
}

std::vector<std::string> SecurityLevelPrintout(const std::vector<std::string>& fileLines) {
  std::vector<std::string> printed = PrintoutHead();
  int counter = 0;
  for (const std::string& line : fileLines) AddPrintedLine(printed, line, counter);
  return printed;
}

void ShowSecurityLevels(Platform& platform, ProgramValues& values) {
  const std::string fileName = values.config.line(config_line::kSecurityLevelFile);
  if (!ListSecurityLevels(platform, fileName)) return;
  // Only while the printout runs does a failure lead to the printer error screen; any
  // failure before or after it goes to the monitor's general handling.
  for (;;) {
    try {
      PrintSecurityLevels(platform, fileName);
      return;
    } catch (const RuntimeFailure&) {
      if (!ShowPrinterError(platform)) return;
    }
  }
}

}  // namespace bellwort
