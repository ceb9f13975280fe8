#include "findlst/findlst.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "settings/caller_list.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/field_edit.h"
#include "toolkit/screen.h"
#include "toolkit/text_file.h"

namespace bellwort {

namespace {

constexpr int kValueColumn = 21;
constexpr int kValueWidth = 35;
// The frame's right edge stands in column 80; typing stays left of it.
constexpr int kRowEnd = 79;
constexpr const char* kHeading = "[ FINDLST v1.0 Bellwort Caller Search Editor ]";
constexpr const char* kFailureHeading = "[ FINDLST v1.0 Error ]";

constexpr std::array<const char*, 3> kHelpLines{
    "F1 - F10  -  Edit The Field You Chose",
    "ESC       -  Saves The Data Loaded",
    "SHIFT F1  -  Displays This Help Screen",
};

// Names stand on every second row: name 1 on row 3, name 10 on row 21, inside the frame that ends
// at row 23.
int NameRow(int k) {
  return 2 * k + 1;
}

// The parts take 4 + 10 + 2 columns: drawn from column 5, a label ends at column 20, just before
// kValueColumn.
std::string Label(int k) {
  const std::string number = NumberText(k);
  return FitWidth("F" + number, 4) + FitWidth("Name # " + number, 10) + "- ";
}

// Line 8 of BELLWORT.CFG, or none after telling the sysop why it cannot be had.
std::optional<std::string> ReadListPath(Platform& platform) {
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(platform, kConfigurationFileName, config_line::kCallerSearchList);
  } catch (const RuntimeFailure& failure) {
    ShowEditorFailure(
        platform, kFailureHeading, " BELLWORT.CFG Cannot Be Read ",
        {DescribeFailure(failure) + ".",
         "Line 8 of BELLWORT.CFG names the caller search list; run SETWELL to make the file."});
    return std::nullopt;
  }
  if (lines.size() < static_cast<std::size_t>(config_line::kCallerSearchList)) {
    ShowEditorFailure(platform, kFailureHeading, " BELLWORT.CFG Is Incomplete ",
                      {"BELLWORT.CFG holds " + NumberText(static_cast<std::int64_t>(lines.size())) +
                           " lines; line 8 names the caller search list.",
                       "Nothing was changed. Run SETWELL to complete it."});
    return std::nullopt;
  }
  const std::string& path = lines.back();
  if (path.empty()) {
    ShowEditorFailure(platform, kFailureHeading, " No Caller Search List Is Named ",
                      {"Line 8 of BELLWORT.CFG is empty; it must name the caller search list.",
                       "Nothing was changed. Run SETWELL to set it."});
    return std::nullopt;
  }
  return path;
}

class CallerListEditor {
 public:
  CallerListEditor(Platform& platform, std::string path)
      : platform_(platform), video_(platform.video()), path_(std::move(path)) {}

  int run() {
    if (!buildPage()) return 1;
    for (;;) {
      const Key key = platform_.waitKey();
      if (key == keys::Escape) return close();
      if (key.isExtended() && key.scan >= keys::kF1 && key.scan < keys::kF1 + kCallerListNames) {
        // F3 gives k = 3, so row 7 and names_[2].
        const int k = key.scan - keys::kF1 + 1;
        FieldEdit(platform_, {NameRow(k), kValueColumn, kValueWidth, kRowEnd}, names_[k - 1],
                  loaded_[k - 1]);
        if (names_[k - 1].size() > std::size_t{kValueWidth}) clearTypingPast(NameRow(k));
        showNames();
        continue;
      }
      // Keys other than ESC and F1 to F10 end here, Shift F1 after its help screen. The page is
      // then built anew, which brings back the frame and the names as the file holds them.
      if (key.isScan(keys::kShiftF1)) showHelp();
      if (!buildPage()) return 1;
    }
  }

 private:
  // Draws the page and reads the list again, so edits not yet saved are dropped. False when
  // the editor must stop; the reason is then on the screen.
  bool buildPage() {
    // Lets a missing file be created once. The second pass draws the page again, since createList
    // cleared the screen, and reads the new file; were it still not found, the failure screen
    // would end the editor instead of another try.
    bool created = false;
    for (;;) {
      drawPage();
      CallerList list;
      try {
        list = ReadCallerList(platform_, path_);
      } catch (const RuntimeFailure& failure) {
        if (failure.dosError() == dos_error::kFileNotFound && !created) {
          if (!createList()) return false;
          created = true;
          continue;
        }
        ShowEditorFailure(platform_, kFailureHeading, " The Caller Search List Cannot Be Read ",
                          {DescribeFailure(failure) + ".",
                           "Nothing was changed. Line 8 of BELLWORT.CFG names this file."});
        return false;
      }
      // Returning false here ends run, so a partly read list never reaches names_ or the closing
      // routine.
      if (!list.complete()) {
        ShowEditorFailure(
            platform_, kFailureHeading, " The Caller Search List Is Incomplete ",
            {path_ + " holds " + NumberText(static_cast<std::int64_t>(list.linesRead)) +
                 " lines; a caller search list has ten.",
             "Nothing was changed. Complete the file, or move it away to start anew."});
        return false;
      }
      // Both copies start equal; typing then changes names_, while loaded_ keeps the text last
      // read.
      names_ = list.names;
      loaded_ = list.names;
      showNames();
      return true;
    }
  }

  void drawPage() {
    DrawEditorFrame(platform_, 23);
    PrintHeading(platform_, kHeading, 1, attr::kTitle);
    for (int k = 1; k <= kCallerListNames; ++k) {
      PrintAt(video_, Label(k), 0, NameRow(k), 5, attr::kBright);
    }
    PrintHeading(platform_, kEditPageFooter, 23, attr::kTitle);
  }

  bool createList() {
    ClearScreen(platform_);
    SetTextColor(platform_, attr::kBright);
    Locate(platform_, 1, 1);
    PrintLine(platform_, " Creating A New " + path_ + " File ");
    const WriteResult result = CreateCallerList(platform_, path_);
    if (!result.ok) {
      ShowEditorFailure(platform_, kFailureHeading, " The Caller Search List Could Not Be Made ",
                        {result.message, "Line 8 of BELLWORT.CFG names this file."});
      return false;
    }
    PauseOrKey(platform_, 1.0);
    return true;
  }

  // The page shows the first 35 columns of each name; the file keeps it whole.
  void showNames() {
    for (int k = 1; k <= kCallerListNames; ++k) {
      PrintAt(video_, std::string_view(names_[k - 1]).substr(0, kValueWidth), 0, NameRow(k),
              kValueColumn, attr::kBody);
    }
  }

  // A name typed longer than its 35 columns ran on towards the frame; that part goes as the
  // value area went before typing.
  void clearTypingPast(int row) {
    // Columns 56 to 79, so 24 blanks; column 80 with the frame's edge is left alone. showNames
    // prints at most 35 columns of a name and would not cover this part.
    constexpr int kFirst = kValueColumn + kValueWidth;
    PrintAt(video_, std::string(static_cast<std::size_t>(kRowEnd - kFirst + 1), ' '), 0, row,
            kFirst, 0);
  }

  void showHelp() { ShowEditorHelp(platform_, "[ FINDLST v1.0 Help Screen ]", kHelpLines, 21); }

  // The closing routine's result becomes the exit status. WriteCallerList gets the names whole,
  // with any part beyond the 35 columns shown.
  int close() {
    return RunClosingRoutine(
        platform_,
        {" Do you want to save this Caller Database file ( Y / N )", 69, " Writing " + path_,
         kFailureHeading, " The Caller Search List Was Not Saved "},
        [&] { return WriteCallerList(platform_, path_, names_); });
  }

  // Held by reference, as is its video memory, so the platform must outlive the editor.
  Platform& platform_;
  VideoMemory& video_;
  const std::string path_;
  std::array<std::string, kCallerListNames> names_;
  std::array<std::string, kCallerListNames> loaded_;  // as read when the page was built
};

}  // namespace

// Failed reads of the configuration and the list are dealt with further in and arrive as none or
// 1; the catch takes a RuntimeFailure raised outside those handlers and turns it into status 1 as
// well.
int RunFindlst(Platform& platform) {
  try {
    const std::optional<std::string> path = ReadListPath(platform);
    if (!path) return 1;
    return CallerListEditor(platform, *path).run();
  } catch (const RuntimeFailure& failure) {
    ShowEditorFailure(platform, kFailureHeading, " FINDLST Stopped ",
                      {DescribeFailure(failure) + ".", "The caller search list was not changed."});
    return 1;
  }
}

}  // namespace bellwort
