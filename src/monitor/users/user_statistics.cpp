#include "monitor/users/user_statistics.h"

#include <cstdint>
#include <optional>
#include <string>

#include "monitor/users/user_printout.h"
#include "monitor/users/user_record.h"
#include "monitor/users/users_file.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr int kLeftColumn = 5;
constexpr int kRightColumn = 45;
constexpr int kRecordLineAttribute = 10;  // light green

struct ShownField {
  int row;
  int column;
  const char* label;
  UserField field;
};

// Drawn in this order: the left column top to bottom, then the right one, whose labels cover
// the last characters of a long Name or City.
constexpr ShownField kShownFields[] = {
    {4, kLeftColumn, "Name           : ", UserField::kName},
    {5, kLeftColumn, "City           : ", UserField::kCity},
    {6, kLeftColumn, "Business Phone : ", UserField::kBusinessPhone},
    {7, kLeftColumn, "Home Phone     : ", UserField::kHomePhone},
    {8, kLeftColumn, "Password       : ", UserField::kPassword},
    {9, kLeftColumn, "Security       : ", UserField::kSecurity},
    {10, kLeftColumn, "Expert         : ", UserField::kExpert},
    {11, kLeftColumn, "Protocol       : ", UserField::kProtocol},
    {12, kLeftColumn, "Page Len       : ", UserField::kPageLen},
    {13, kLeftColumn, "Reg Ex Date    : ", UserField::kRegExDate},
    {14, kLeftColumn, "Expired Sec    : ", UserField::kExpiredSec},
    {15, kLeftColumn, "Last In        : ", UserField::kLastIn},
    {16, kLeftColumn, "Delete User    : ", UserField::kDeleteUser},
    {18, kLeftColumn, "Comment 1      : ", UserField::kComment1},
    {19, kLeftColumn, "Comment 2      : ", UserField::kComment2},
    {4, kRightColumn, "Last DIR Listing : ", UserField::kLastDirListing},
    {5, kRightColumn, "Last Date On     : ", UserField::kLastDateOn},
    {6, kRightColumn, "Last Time On     : ", UserField::kLastTimeOn},
    {7, kRightColumn, "Elapsed Time On  : ", UserField::kElapsedTimeOn},
    {8, kRightColumn, "Number Times On  : ", UserField::kNumberTimesOn},
    {9, kRightColumn, "Number Uploads   : ", UserField::kNumberUploads},
    {10, kRightColumn, "Number Downloads : ", UserField::kNumberDownloads},
    {11, kRightColumn, "Daily Download   : ", UserField::kDailyDownload},
    {12, kRightColumn, "Total Upload     : ", UserField::kTotalUpload},
    {13, kRightColumn, "Total Download   : ", UserField::kTotalDownload},
};

// Clears the screen and frames rows 1 to bottom with a title in the top edge.
void FramedScreen(Platform& platform, int bottom, std::string_view title) {
  ClearScreen(platform);
  DrawFullWidthFrame(platform.video(), bottom);
  PrintCentred(platform.video(), title, 1, attr::kTitle);
}

// A line entry in bright white at (row, column), with the line-entry rules.
std::string EntryAt(Platform& platform, int row, int column) {
  Locate(platform, row, column);
  SetTextColor(platform, attr::kBright);
  return EnterValue(platform);
}

// The record on screen, as the drawing read it: the printout prints exactly this.
struct ShownRecord {
  UserRecord record;
  int count = 0;
};

ShownRecord DrawUserStatistics(Platform& platform, const ProgramValues& values, int current) {
  ShownRecord shown;
  {
    // Open only while drawing: the board may append records before the next key.
    const UsersFile users(platform, values.config.line(config_line::kUsersFile));
    shown.count = CountUserRecords(users);
    shown.record = ReadUserRecord(users, current);
  }
  VideoMemory& video = platform.video();
  FramedScreen(platform, 22, "[ User Statistics ]");
  PrintAt(video, RecordLineText(current, shown.count), 0, 2, 55, kRecordLineAttribute);
  for (const ShownField& line : kShownFields) {
    PrintAt(video, line.label + FormatUserField(shown.record, line.field), 0, line.row, line.column,
            attr::kBody);
  }
  PrintCentred(video, "[ Press ESC To Continue Or F1 For Help ]", 22, attr::kTitle);
  return shown;
}

void ShowUserHelp(Platform& platform) {
  static constexpr struct {
    int row;
    int column;
    const char* text;
  } kLines[] = {
      {3, 5, "PageUp   - Moves Forward One Record"}, {5, 5, "PageDown - Moves Backwards On Record"},
      {7, 5, "Home     - Moves To First Record"},    {9, 5, "End      - Moves To Last Record"},
      {11, 5, "F1       - Displays Help Screen"},    {3, 46, "F2  - Search For User In UserFile"},
      {5, 46, "F3  - Jump To User Record #"},        {7, 46, "F4  - Print Users Stats"},
      {9, 46, "ESC - Return Back User Display"},
  };
  FramedScreen(platform, 13, "[ User Help Screen ]");
  PrintCentred(platform.video(), "[ Press Any Key To Continue ]", 13, attr::kTitle);
  for (const auto& line : kLines) {
    PrintAt(platform.video(), line.text, 0, line.row, line.column, attr::kBody);
  }
  platform.waitKey();
}

// The record typed on the jump prompt when it is one of the file's; otherwise current.
int AskRecordNumber(Platform& platform, int current, int count) {
  FramedScreen(platform, 3, "[ User Record # ]");
  PrintAt(platform.video(), "Enter Record Number: ", 0, 2, 2, attr::kBody);
  const double typed = LeadingNumber(EntryAt(platform, 2, 23));
  // Checked before rounding, so that no typed size can overflow the conversion.
  if (!(typed >= 0.5 && typed <= static_cast<double>(count) + 0.5)) return current;
  const std::int64_t wanted = RoundHalfEven(typed);
  if (wanted < 1 || wanted > count) return current;
  return static_cast<int>(wanted);
}

// The user search screen: the record to show, or nothing to go back to the node monitor.
std::optional<int> SearchUser(Platform& platform, const ProgramValues& values) {
  VideoMemory& video = platform.video();
  FramedScreen(platform, 3, "[ User Search ]");
  PrintAt(video, "Enter Users Name: ", 0, 2, 2, attr::kBody);
  const std::string name = EntryAt(platform, 2, 20);
  if (name.empty()) return std::nullopt;
  const std::optional<std::uint16_t> found = LookUpUser(platform, values.config, name);
  if (found) {
    if (*found >= 1) return *found;
    return std::nullopt;
  }
  platform.bell();
  FramedScreen(platform, 3, "[ User Search ]");
  PrintAt(video, "User Not Found! ", 0, 2, 2, attr::kBody);
  PrintCentred(video, "[ Press Any Key To Continue ]", 3, attr::kTitle);
  platform.waitKey();
  return std::nullopt;
}

void RunUserStatistics(Platform& platform, const ProgramValues& values, int current) {
  // Goes to the target record when the key may lead there, else rings the bell.
  const auto moveTo = [&](bool allowed, int target) {
    if (allowed) {
      current = target;
    } else {
      platform.bell();
    }
  };
  for (;;) {
    const ShownRecord shown = DrawUserStatistics(platform, values, current);
    for (bool redraw = false; !redraw;) {
      const Key key = platform.waitKey();
      redraw = true;
      if (key == keys::Escape) return;
      if (!key.isExtended()) {
        redraw = false;
        continue;
      }
      switch (key.scan) {
        // No key leads below record 1: an empty users file has no last record to go to,
        // and counting down from record 0 would run through the negative numbers.
        case keys::kPageUp: moveTo(current > 1, current - 1); break;
        // Not past the count: from a stale record beyond it, PageDown would count on past
        // the last record the index can name.
        case keys::kPageDown: moveTo(current < shown.count, current + 1); break;
        case keys::kHome: moveTo(current != 1, 1); break;
        case keys::kEnd: moveTo(shown.count >= 1 && current != shown.count, shown.count); break;
        case keys::F(1).scan: ShowUserHelp(platform); break;
        case keys::F(2).scan: {
          const std::optional<int> found = SearchUser(platform, values);
          if (!found) return;
          current = *found;
          break;
        }
        case keys::F(3).scan: current = AskRecordNumber(platform, current, shown.count); break;
        case keys::F(4).scan:
          PrintUserStatistics(platform, shown.record, current, shown.count);
          break;
        default: redraw = false;
      }
    }
  }
}

}  // namespace

void ShowCallerStatistics(Platform& platform, ProgramValues& values) {
  const std::optional<std::uint16_t> found =
      LookUpUser(platform, values.config, values.callerNameForF10);
  const int current = found ? *found : 1;
  if (current == 0) return;
  RunUserStatistics(platform, values, current);
}

void ShowUserByName(Platform& platform, ProgramValues& values) {
  const std::optional<int> found = SearchUser(platform, values);
  if (found) RunUserStatistics(platform, values, *found);
}

}  // namespace bellwort
