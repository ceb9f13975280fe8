/*
 * Edits the fourteen lines of BELLWORT.CFG on a text screen. RunSetwell builds one
 * ConfigurationEditor, whose run() loads the file, creating it from the defaults when it is
 * missing, and then shows one of two pages until ESC. Field edits change only config_, while
 * loaded_ keeps the lines as they were read; the edited lines reach the file through close().
 * After a successful save, drives that the lines name but no mapping holds are asked for one by
 * one, and an answer goes to the mapping file first and to the running platform's drive table
 * second. A step that ends at a failure screen returns false or 1, which becomes the exit status.
 */
#include "setwell/setwell.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/dosbox_mounts.h"
#include "platform/files/drive_mapping_file.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/field_edit.h"
#include "toolkit/screen.h"
#include "toolkit/text_file.h"

namespace bellwort {

namespace {

// The labels are 39 characters long and start in column 5, so they fill columns 5 to 43 and the
// value starts in 44. With a width of 35 it ends in column 78. A longer label needs all of these
// numbers looked at again.
constexpr int kValueColumn = 44;
constexpr int kValueWidth = 35;
// The frame's right edge stands in column 80; typing stays left of it.
constexpr int kRowEnd = 79;
constexpr const char* kHeading = "[ Bellwort v1.1 Configuration Editor ]";
constexpr const char* kAnyKey = "[ Press Any Key To Continue ]";
constexpr const char* kFailureHeading = "[ SETWELL v1.1 Error ]";
constexpr const char* kWriting = " Writing BELLWORT.CFG ";

// Page 1 shows lines 3 to 10, line k in row 2k + 1; page 2 lines 11 to 14 from row 3.
constexpr std::array<const char*, 8> kPageOneLabels{
    "F3  Name & Location Of UserNet.dat   - ", "F4  Location Of PCBNDX Files         - ",
    "F5  Name & Location Of Users File    - ", "F6  Name & Location Of Callers File  - ",
    "F7  Location Of Node Chat Files      - ", "F8  Name & Location Of Callers DBASE - ",
    "F9  Name & Location Of LogFile       - ", "F10 Name & Location Of PWRD          - ",
};
constexpr std::array<const char*, 4> kPageTwoLabels{
    "F1 Name & Location Of A MenuDef File - ",
    "F2 Location Of A PCBOARD.DAT         - ",
    "F3 Path Of A Bellwort Directory      - ",
    "F4 Name & Location Of PCBSTATS.DAT   - ",
};
constexpr std::array<const char*, 6> kHelpLines{
    "F1 - F10  -  Edit The Field You Chose",
    "PageDown  -  Edits The First 10 Lines Of The Config",
    "PageUp    -  Edits The Next Lines Of The Config",
    "ESC       -  Saves The Data Loaded",
    "SHIFT F1  -  Displays This Help Screen",
    "SHIFT F2   - Displays A Help Screen For The Config Lines",
};
constexpr std::array<const char*, 12> kLineDefinitions{
    "Line  3: Name & Location Of Your USERNET.DAT File",
    "Line  4: Location Of Your PCBNDX Files",
    "Line  5: Name & Location Of Your Users File",
    "Line  6: Name & Location Of Your Caller Log Files",
    "Line  7: Location Of Your Node Chat Files",
    "Line  8: Name & Location Of The Bellwort Caller Database",
    "Line  9: Name & Location Of The Bellwort Log File",
    "Line 10: Name & Location Of The PWRD File",
    "Line 11: Name & Location Of A Bellwort Menu Definition File",
    "Line 12: Location Of A PCBOARD.DAT File To Use",
    "Line 13: Path Where Bellwort Is Stored In",
    "Line 14: Name & Location Of PCBSTATS.DAT",
};

int LineRow(int page, int line) {
  return page == 1 ? 2 * line + 1 : 2 * (line - 10) + 1;
}

// One editing session. It holds references to the platform and its video memory, so both must
// outlive it.
class ConfigurationEditor {
 public:
  explicit ConfigurationEditor(Platform& platform)
      : platform_(platform), video_(platform.video()) {}

  int run() {
    if (!load()) return 1;
    int page = 1;
    showPage(page);
    for (;;) {
      const Key key = platform_.waitKey();
      if (key == keys::Escape) return close();
      // Both help screens are tested before the page handlers, so they work on either page. This
      // one comes back to page 1, while the line definitions come back to the page that was open.
      if (key.isScan(keys::kShiftF1)) {
        showHelp();
        page = 1;
        showPage(page);
      } else if (key.isScan(keys::kShiftF1 + 1)) {
        showLineDefinitions();
        showPage(page);
      } else if (page == 1) {
        // The handlers draw what they change and return the page now on the screen, which decides
        // how the next key is read.
        page = pageOneKey(key);
      } else {
        page = pageTwoKey(key);
      }
    }
  }

 private:
  // Reads BELLWORT.CFG, creating it first when there is none. False when the editor must
  // stop; the reason is then on the screen.
  bool load() {
    // Allows one creation only: if the file is still not found after createFile succeeded, the
    // second read ends at the failure screen instead of looping.
    bool created = false;
    for (;;) {
      std::vector<std::string> lines;
      try {
        lines = ReadTextLines(platform_, kConfigurationFileName, kConfigurationLines);
      } catch (const RuntimeFailure& failure) {
        if (failure.dosError() == dos_error::kFileNotFound && !created) {
          if (!createFile()) return false;
          created = true;
          continue;
        }
        ShowEditorFailure(platform_, kFailureHeading, " BELLWORT.CFG Cannot Be Read ",
                          {DescribeFailure(failure) + ".", "Nothing was changed."});
        return false;
      }
      // A file of thirteen lines or fewer is refused, not padded, because the pages and the save
      // address lines by number up to 14.
      if (lines.size() < static_cast<std::size_t>(kConfigurationLines)) {
        ShowEditorFailure(
            platform_, kFailureHeading, " BELLWORT.CFG Is Incomplete ",
            {"BELLWORT.CFG holds " + NumberText(static_cast<std::int64_t>(lines.size())) +
                 " lines; it needs all fourteen.",
             "Nothing was changed. Complete the file, or move it away to start anew."});
        return false;
      }
      for (std::size_t i = 0; i < lines.size(); ++i) config_.lines[i] = lines[i];
      // Taken once and not renewed after an edit, so a field changed several times still goes back
      // to the value the file held at the start.
      loaded_ = config_;
      return true;
    }
  }

  // Writes the defaults to disk but does not fill config_; load() reads the new file back, so a
  // new file and an old one pass the same checks.
  bool createFile() {
    ClearScreen(platform_);
    SetTextColor(platform_, attr::kBright);
    platform_.bell();
    Locate(platform_, 3, 5);
    PrintLine(platform_, " Creating A New BELLWORT.CFG File...  Please Wait One Moment... ");
    const auto& defaults = DefaultConfigurationLines();
    std::vector<std::string> lines(defaults.begin(), defaults.end());
    // Line numbers start at 1 and the vector at 0, hence the subtraction. The default for this
    // line gives way to the directory the program was started in.
    lines[config_line::kHomeDirectory - 1] = BellwortDirectoryLine(platform_.paths());
    const WriteResult result = WriteTextLines(platform_, kConfigurationFileName, lines);
    if (!result.ok) {
      ShowEditorFailure(platform_, kFailureHeading, " BELLWORT.CFG Could Not Be Created ",
                        {result.message});
      return false;
    }
    // Without the pause the first page would be drawn over the message at once.
    PauseOrKey(platform_, 1.0);
    return true;
  }

  // Draws a page from nothing, the frame before the text that stands inside it. The number given
  // to DrawEditorFrame and the footer's row are the same, 23 or 11, and must change together.
  void showPage(int page) {
    DrawEditorFrame(platform_, page == 1 ? 23 : 11);
    PrintHeading(platform_, kHeading, 1, attr::kTitle);
    if (page == 1) {
      for (int line = 3; line <= 10; ++line) {
        PrintAt(video_, kPageOneLabels[static_cast<std::size_t>(line - 3)], 0, LineRow(1, line), 5,
                attr::kBright);
      }
      PrintHeading(platform_, kEditPageFooter, 23, attr::kTitle);
    } else {
      for (int line = 11; line <= 14; ++line) {
        PrintAt(video_, kPageTwoLabels[static_cast<std::size_t>(line - 11)], 0, LineRow(2, line), 5,
                attr::kBright);
      }
      PrintHeading(platform_, kEditPageFooter, 11, attr::kTitle);
    }
    showValues(page);
  }

  void showValues(int page) {
    const int first = page == 1 ? 3 : 11;
    const int last = page == 1 ? 10 : 14;
    for (int line = first; line <= last; ++line) {
      // A value longer than its area shows its end there, so the frame stays whole.
      PrintAt(video_, EndWithin(config_.line(line), kValueWidth), 0, LineRow(page, line),
              kValueColumn, attr::kBody);
    }
  }

  // The last argument is the fallback for an emptied field. The file itself is not touched here.
  void editLine(int page, int line) {
    FieldEdit(platform_, {LineRow(page, line), kValueColumn, kValueWidth, kRowEnd},
              config_.line(line), loaded_.line(line));
  }

  int pageOneKey(const Key& key) {
    if (key.isExtended() && key.scan >= keys::kF1 + 2 && key.scan <= keys::kF1 + 9) {
      editLine(1, key.scan - keys::kF1 + 1);
      showValues(1);
      return 1;
    }
    if (key.isScan(keys::kPageDown)) {
      showPage(2);
      return 2;
    }
    // There is no page before this one, so the key rings the bell and the page stays.
    if (key.isScan(keys::kPageUp)) platform_.bell();
    showPage(1);
    return 1;
  }

  int pageTwoKey(const Key& key) {
    if (key.isExtended() && key.scan >= keys::kF1 && key.scan <= keys::kF1 + 3) {
      editLine(2, key.scan - keys::kF1 + 11);
      showPage(2);
      return 2;
    }
    if (key.isScan(keys::kPageUp)) {
      showPage(1);
      return 1;
    }
    if (key.isScan(keys::kPageDown)) platform_.bell();
    showPage(2);
    return 2;
  }

  void showHelp() { ShowEditorHelp(platform_, "[ SETWELL v1.1 Help Screen ]", kHelpLines, 13); }

  void showLineDefinitions() {
    DrawEditorFrame(platform_, 18);
    PrintHeading(platform_, "[ SETWELL v1.1 Line Definition Screen ]", 1, attr::kTitle);
    // Twelve entries from row 5 end in row 16, above the prompt in row 18.
    for (std::size_t i = 0; i < kLineDefinitions.size(); ++i) {
      PrintAt(video_, kLineDefinitions[i], 0, 5 + static_cast<int>(i), 5, attr::kBright);
    }
    PrintHeading(platform_, kAnyKey, 18, attr::kTitle);
    // The key is dropped, so even ESC only leaves this screen and does not close the editor.
    platform_.waitKey();
  }

  int close() {
    // Status 0 stands for both a saved file and an answer of No, so this flag, set only by the
    // save callback, tells them apart.
    bool saved = false;
    const int status = RunClosingRoutine(
        platform_,
        {" Do you want to save this config file ( Y / N )", 64, kWriting, kFailureHeading,
         " BELLWORT.CFG Was Not Saved "},
        [&] {
          WriteResult result =
              WriteTextLines(platform_, kConfigurationFileName,
                             std::vector<std::string>(config_.lines.begin(), config_.lines.end()));
          saved = result.ok;
          return result;
        });
    // Drives are asked about only when the lines are really on disk; after a No or a failed save
    // the program ends with the routine's own status.
    if (status != 0 || !saved) return status;
    return offerDriveMappings();
  }

  // A saved line on a drive that no mapping holds would fail in every program with a DOS
  // error alone; the sysop is asked once for each such drive's directory, which is kept in
  // BELLWORT.DRV beside BELLWORT.CFG.
  int offerDriveMappings() {
    std::map<char, std::vector<int>> unmapped;
    for (int line = 3; line <= kConfigurationLines; ++line) {
      const std::string& value = config_.line(line);
      // A value without a colon in second place, such as a Linux path, names no drive and needs no
      // mapping.
      if (value.size() < 2 || value[1] != ':') continue;
      char letter = value[0];
      // Upper case makes c: and C: one drive, and is the form in which the drive table and the
      // DOSBox mounts are searched.
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      if (letter < 'A' || letter > 'Z' || platform_.paths().drives().count(letter) != 0) continue;
      unmapped[letter].push_back(line);
    }
    for (const auto& [letter, lines] : unmapped) {
      // A DOSBox configuration taken for an earlier drive may have mapped this one too.
      if (platform_.paths().drives().count(letter) != 0) continue;
      // A failed write ends the questions, so later drives are not asked for. The status is then 1
      // although BELLWORT.CFG is saved.
      if (!askForDrive(letter, lines)) return 1;
    }
    // The last question's screen would stay with the shell's prompt in its middle; the
    // program ends as its closing routine does.
    if (!unmapped.empty()) EndOnWritingScreen(platform_, kWriting);
    return 0;
  }

  // True means go on to the next drive, whether this one was mapped or left alone; false means a
  // failure screen was shown.
  bool askForDrive(char letter, const std::vector<int>& lines) {
    const std::string drive = std::string(1, letter) + ":";
    std::string onLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      onLines += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + NumberText(lines[i]);
    }
    const std::string file = platform_.paths().mappingFile().empty()
                                 ? std::string(kDriveMappingFileName)
                                 : platform_.paths().mappingFile();
    const std::string explanation =
        "BELLWORT.CFG names drive " + drive + " on line" + (lines.size() > 1 ? "s " : " ") +
        onLines + ", and no mapping holds it. Type the Linux directory that stands for " + drive +
        " (for example /srv/pcboard); it is kept in BELLWORT.DRV beside BELLWORT.CFG, " +
        "where every Bellwort program finds it.";
    const std::optional<DosBoxOffer> offer = FindDosBoxMount(letter);
    std::string problem;
    for (;;) {
      DrawEditorFrame(platform_, 15);
      PrintHeading(platform_, "[ SETWELL v1.1 Drive Mapping ]", 1, attr::kTitle);
      PrintHeading(platform_, " Drive " + drive + " Is Not Mapped ", 3, attr::kBright);
      int row = 5;
      // The explanation starts in row 5 and must end by row 9, since the entry is typed in row 10,
      // the problem stands in row 12 and the offer in rows 13 and 14. Longer wording has to fit
      // these rows.
      for (const std::string& part : WrapWords(explanation, 76)) {
        PrintAt(video_, part, 0, row++, 3, attr::kBody);
      }
      if (!problem.empty()) PrintAt(video_, problem, 0, 12, 3, attr::kBright);
      if (offer) {
        int offerRow = 13;
        const std::string text = offer->shownName + " mounts " + drive + " as " + offer->directory +
                                 ": type dosbox to take every drive it mounts.";
        for (const std::string& part : WrapWords(text, 76)) {
          // Text that would need a third row is cut off, so the frame's bottom in row 15 stays
          // whole.
          if (offerRow <= 14) PrintAt(video_, part, 0, offerRow++, 3, attr::kBody);
        }
      }
      PrintHeading(platform_, "[ ENTER Alone Leaves " + drive + " Unmapped ]", 15, attr::kTitle);
      const std::string typed = ReadEntryAt(platform_, 10, 3, kTypingColour);
      if (typed.empty()) return true;
      // The word counts only when an offer is on the screen; otherwise it is taken as the name of
      // a directory.
      if (offer && ::strcasecmp(typed.c_str(), "dosbox") == 0) {
        return takeDosBoxMounts(*offer, file, drive);
      }
      const std::string directory = MappedDirectory(typed, file);
      struct stat info {};
      // stat follows symbolic links, so a link to a directory is accepted. A refused entry is not
      // kept; the loop redraws the screen with the reason and asks again.
      if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        problem = FitWidth(directory + " is not a directory; type another, or ENTER alone", 76);
        continue;
      }
      try {
        // The file gets the text as typed, while the check above and the running table use the
        // directory worked out from it. The file comes first, so a failed write leaves the table
        // as it was.
        WriteDriveMapping(file, letter, typed);
      } catch (const DriveMappingError& error) {
        ShowEditorFailure(
            platform_, kFailureHeading, " BELLWORT.DRV Was Not Written ",
            {error.what(), "BELLWORT.CFG is saved; map " + drive + " with " + "BELLWORT_DRIVE_" +
                               std::string(1, letter) + " instead."});
        return false;
      }
      platform_.paths().mapDrive(letter, directory);
      return true;
    }
  }

  // What one DOSBox configuration offers. It carries the whole list of mounts and not just the
  // drive asked for, because accepting it takes them all.
  struct DosBoxOffer {
    std::string shownName;  // "~/.dosbox/dosbox-0.74-3.conf"
    std::string directory;  // where it mounts the drive asked for
    std::vector<DosBoxMount> mounts;
  };

  // The first of the user's DOSBox configurations that mounts the drive to a directory.
  static std::optional<DosBoxOffer> FindDosBoxMount(char letter) {
    const char* home = std::getenv("HOME");
    for (const std::string& path : UserDosBoxConfigurations()) {
      std::vector<DosBoxMount> mounts;
      try {
        mounts = ReadDosBoxMounts(path);
      } catch (const DriveMappingError&) {
        continue;  // one that cannot be read is not offered
      }
      for (const DosBoxMount& mount : mounts) {
        struct stat info {};
        // A mount whose directory does not exist is passed over, so a later mount or a later
        // configuration can still supply the drive.
        if (mount.letter != letter || ::stat(mount.directory.c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode)) {
          continue;
        }
        std::string shown = path;
        // The slash keeps the match to whole names: with HOME as /home/user, /home/user/a.conf
        // becomes ~/a.conf, but /home/user2/a.conf stays as it is. An unset or empty HOME leaves
        // the path unshortened.
        if (home != nullptr && *home != '\0' && shown.starts_with(std::string(home) + "/")) {
          shown = "~" + shown.substr(std::string(home).size());
        }
        return DosBoxOffer{shown, mount.directory, mounts};
      }
    }
    return std::nullopt;
  }

  bool takeDosBoxMounts(const DosBoxOffer& offer, const std::string& file,
                        const std::string& drive) {
    try {
      // One line naming the configuration is written, not one line for each drive, and it uses the
      // shortened name with "~" where there is one.
      WriteDosBoxMappingLine(file, offer.shownName);
    } catch (const DriveMappingError& error) {
      ShowEditorFailure(platform_, kFailureHeading, " BELLWORT.DRV Was Not Written ",
                        {error.what(), "BELLWORT.CFG is saved; map " + drive + " with a \"" +
                                           drive + " DIR\" line in BELLWORT.DRV instead."});
      return false;
    }
    for (const DosBoxMount& mount : offer.mounts) {
      // Drives that already have a mapping keep it; the configuration only fills in the letters
      // that are still free.
      if (platform_.paths().drives().count(mount.letter) == 0) {
        platform_.paths().mapDrive(mount.letter, mount.directory);
      }
    }
    return true;
  }

  Platform& platform_;
  VideoMemory& video_;
  Configuration config_;
  Configuration loaded_;  // the lines as read; an empty field edit goes back to them
};

}  // namespace

const std::array<std::string, kConfigurationLines>& DefaultConfigurationLines() {
  static const std::array<std::string, kConfigurationLines> lines{
      "Bellwort Configuration File",
      "Made By SETWELL v1.1 - Lines 1 And 2 Are Reserved",
      "C:\\PCB\\MAIN\\USERNET.DAT",
      "C:\\PCB\\MAIN\\",
      "C:\\PCB\\MAIN\\USERS",
      "C:\\PCB\\MAIN\\CALLER",
      "C:\\PCB\\GEN\\",
      "C:\\BELLWORT.CAL",
      "C:\\BELLWORT.LOG",
      "C:\\PCB\\MAIN\\PWRD",
      "C:\\BELLWORT.DEF",
      "C:\\NODE3",
      "C:\\BELLWORT",
      "C:\\PCB\\GEN\\PCBSTATS.DAT",
  };
  return lines;
}

std::string BellwortDirectoryLine(const DosPaths& paths) {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return DefaultConfigurationLines()[12];
  const std::string dosName = paths.dosName(buffer);
  // A directory that has no DOS name is given as its Linux path, so the line is not left empty.
  return dosName.empty() ? std::string(buffer) : dosName;
}

// Turns a RuntimeFailure that the editor did not handle itself into a failure screen and status 1.
// Exceptions of other types pass on to the caller.
int RunSetwell(Platform& platform) {
  try {
    return ConfigurationEditor(platform).run();
  } catch (const RuntimeFailure& failure) {
    ShowEditorFailure(platform, kFailureHeading, " SETWELL Stopped ",
                      {DescribeFailure(failure) + ".", "BELLWORT.CFG was not changed."});
    return 1;
  }
}

}  // namespace bellwort
