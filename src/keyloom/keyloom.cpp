/*
 * Turns the command tail into a file name and runs a key loop that edits one menu definition, ten
 * keys to a page. page_ and commandMode_ decide together which entry a function key edits and
 * which of its two texts. Edits gather in menu_ until close writes them. Each buildPage reads the
 * file again into menu_ and loaded_, so turning the page or opening the help screen gives up what
 * has not been saved.
 */
#include "keyloom/keyloom.h"

#include <array>
#include <vector>

#include "settings/menu_definition.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/field_edit.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr int kKeysPerPage = 10;
// At 16 characters a definition ends at column 27 or 31, clear of the command column, and a
// command ends at column 60.
constexpr int kFieldWidth = 16;
constexpr int kCommandColumn = 45;
constexpr const char* kHeading = "[ KEYLOOM v1.1 Sysop Definable Menu Utility ]";
constexpr const char* kFailureHeading = "[ KEYLOOM v1.1 Error ]";
constexpr const char* kDefinitionsWord = "DEFINITIONS";
// The ALT-key page has always spelt its word this way when TAB brings it back.
constexpr const char* kAltDefinitionsWord = "DEFINTIONS";
constexpr const char* kCommandWord = "COMMAND LINE";

constexpr std::array<const char*, 6> kHelpLines{
    "F1 - F10  -  Edit The Field You Chose",    "PageDown  -  Edits The F1 - F10 Keys",
    "PageUp    -  Edits The ALT F1 - F10 Keys", "TAB       -  Moves From Definition & Command Line",
    "ESC       -  Saves The Data Loaded",       "SHIFT F1  -  Displays This Help Screen",
};

constexpr std::array<const char*, 8> kCommandLineError{
    "", " KEYLOOM v1.1 Command Line Error!",
    "", " To Run KEYLOOM You Must Pass It A Filename. example:",
    "", " KEYLOOM BELLWORT.DEF ",
    "", " BELLWORT.DEF Is A Sample Definition File",
};

enum class Page { kFunctionKeys, kAltKeys };

void ShowCommandLineError(Platform& platform) {
  ClearScreen(platform);
  platform.bell();
  SetTextColor(platform, attr::kBright);
  for (const char* line : kCommandLineError) PrintLine(platform, line);
  // Puts the cursor below the eight lines just printed.
  Locate(platform, 10, 1);
  // The run returns right after this without waiting for a key, so the screen is presented here.
  platform.present();
}

// The page gives the first entry, the function key the offset and the mode the text: on the ALT
// page in command mode, F3 edits the command of entry 13.
class MenuEditor {
 public:
  MenuEditor(Platform& platform, std::string fileName)
      : platform_(platform), video_(platform.video()), fileName_(std::move(fileName)) {}

  int run() {
    if (!buildPage(Page::kFunctionKeys)) return 1;
    for (;;) {
      const Key key = platform_.waitKey();
      if (key == keys::Escape) return close();
      if (key.isExtended() && key.scan >= keys::kF1 && key.scan < keys::kF1 + kKeysPerPage) {
        editField(key.scan - keys::kF1 + 1);
        // The values are printed again from menu_, so the page shows the text as the edit left it.
        showValues();
      } else if (key == keys::Tab) {
        switchMode();
        showValues();
      } else if (key.isScan(keys::kPageDown) && page_ == Page::kFunctionKeys) {
        if (!buildPage(Page::kAltKeys)) return 1;
      } else if (key.isScan(keys::kPageUp) && page_ == Page::kAltKeys) {
        if (!buildPage(Page::kFunctionKeys)) return 1;
      } else if (key.isScan(keys::kShiftF1)) {
        showHelp();
        // The help screen has covered the page, so it is built anew; this also goes back to the
        // definition mode.
        if (!buildPage(page_)) return 1;
      } else {
        // PageDown on the ALT page and PageUp on the F key page end here too. Nothing is read
        // again, so edits are kept.
        showValues();
      }
    }
  }

 private:
  // Entries 1 to 10 belong to the F keys and 11 to 20 to the ALT keys.
  int firstKey() const { return page_ == Page::kFunctionKeys ? 1 : kKeysPerPage + 1; }
  // The labels from column 5 are 6 characters wide on the F key page and 10 on the ALT page,
  // ending at column 10 or 14; the texts start two columns further on.
  int definitionColumn() const { return page_ == Page::kFunctionKeys ? 12 : 16; }
  static int keyRow(int k) { return 2 * k + 1; }

  // Draws the page and reads the file again, so edits not yet saved are dropped. False when
  // the editor must stop; the reason is then on the screen.
  bool buildPage(Page page) {
    // Set before drawPage and showValues run, as the labels, the columns and the entry numbers all
    // depend on it.
    page_ = page;
    // A fresh page starts in definition mode, which matches the word printed once the file is
    // read.
    commandMode_ = false;
    // The file is created at most once. The loop then draws the page again, because createFile
    // clears the screen, and a second file-not-found goes to the failure screen.
    bool created = false;
    for (;;) {
      drawPage();
      try {
        menu_ = ReadMenuDefinition(platform_, fileName_);
      } catch (const RuntimeFailure& failure) {
        if (failure.dosError() == dos_error::kFileNotFound && !created) {
          if (!createFile()) return false;
          created = true;
          continue;
        }
        ShowEditorFailure(platform_, kFailureHeading, " The Menu Definition File Cannot Be Read ",
                          {DescribeFailure(failure) + ".", "Nothing was changed."});
        return false;
      }
      // Stops before showValues or close can use a menu with missing lines, so such a menu is
      // never written back.
      if (!menu_.complete()) {
        ShowEditorFailure(
            platform_, kFailureHeading, " The Menu Definition File Is Incomplete ",
            {fileName_ + " holds " + NumberText(static_cast<std::int64_t>(menu_.linesRead)) +
                 " lines; a menu definition file has 41.",
             "Nothing was changed. Complete the file, or give KEYLOOM a new name."});
        return false;
      }
      // Copied before any edit, so loaded_ keeps the texts of the file while menu_ changes.
      loaded_ = menu_;
      PrintAt(video_, kDefinitionsWord, 0, 2, 5, kModeWordAttribute);
      showValues();
      return true;
    }
  }

  void drawPage() {
    DrawEditorFrame(platform_, 23);
    PrintHeading(platform_, kHeading, 1, attr::kTitle);
    for (int k = 1; k <= kKeysPerPage; ++k) {
      const std::string number = NumberText(k);
      const std::string label = page_ == Page::kFunctionKeys ? FitWidth("F" + number, 4) + "- "
                                                             : FitWidth("ALT F" + number, 8) + "- ";
      PrintAt(video_, label, 0, keyRow(k), 5, attr::kBright);
    }
    PrintHeading(platform_, kEditPageFooter, 23, attr::kTitle);
  }

  bool createFile() {
    ClearScreen(platform_);
    PrintAt(video_, fileName_ + " Menu Definition File Not Found.  Creating...", 0, 3, 5,
            attr::kBright);
    PauseOrKey(platform_, 2.0);
    ClearScreen(platform_);
    const WriteResult result = CreateMenuDefinition(platform_, fileName_);
    if (!result.ok) {
      ShowEditorFailure(platform_, kFailureHeading,
                        " The Menu Definition File Could Not Be Created ", {result.message});
      return false;
    }
    return true;
  }

  void showValues() {
    for (int k = 1; k <= kKeysPerPage; ++k) {
      const MenuEntry& entry = menu_.entry(firstKey() + k - 1);
      PrintAt(video_, entry.definition, 0, keyRow(k), definitionColumn(), attr::kBody);
      PrintAt(video_, entry.command, 0, keyRow(k), kCommandColumn, attr::kBody);
    }
    // The ALT page is left out, so the word switchMode printed there stays as it is.
    if (page_ == Page::kFunctionKeys && !commandMode_) {
      PrintAt(video_, kDefinitionsWord, 0, 2, 5, kModeWordAttribute);
    }
  }

  void editField(int k) {
    const int key = firstKey() + k - 1;
    // A reference into menu_, so the edited text is the one that showValues prints and close
    // writes.
    MenuEntry& entry = menu_.entry(key);
    const MenuEntry& loaded = loaded_.entry(key);
    if (commandMode_) {
      FieldEdit(platform_, {keyRow(k), kCommandColumn, kFieldWidth}, entry.command, loaded.command);
    } else {
      FieldEdit(platform_, {keyRow(k), definitionColumn(), kFieldWidth}, entry.definition,
                loaded.definition);
    }
  }

  void switchMode() {
    if (commandMode_) {
      // The two words stand at different columns, 5 and 60, so printing one does not cover the
      // other; blanks of the same length wipe the old word first.
      PrintAt(video_, std::string(std::string_view(kCommandWord).size(), ' '), 0, 2, 60, 0);
      PrintAt(video_, page_ == Page::kFunctionKeys ? kDefinitionsWord : kAltDefinitionsWord, 0, 2,
              5, kModeWordAttribute);
    } else {
      PrintAt(video_, std::string(std::string_view(kDefinitionsWord).size(), ' '), 0, 2, 5, 0);
      PrintAt(video_, kCommandWord, 0, 2, 60, kModeWordAttribute);
    }
    // Flipped last, because the branches above test the mode being left.
    commandMode_ = !commandMode_;
  }

  void showHelp() { ShowEditorHelp(platform_, "[ KEYLOOM v1.1 Help Screen ]", kHelpLines, 22); }

  int close() {
    DrawEditorFrame(platform_, 5);
    PrintHeading(platform_, "[ " + menu_.title + " ]", 1, attr::kTitle);
    PrintHeading(platform_, "[ [Enter] Will Use Current Menu Title ]", 5, attr::kTitle);
    PrintAt(video_, " Enter A Menu Title: ", 0, 3, 5, attr::kBright);
    const std::string title = ReadEntryAt(platform_, 3, 26, kAnswerColour);
    // An empty answer keeps the title read from the file. A new one goes into menu_ only, so it
    // reaches the file just when the write below runs.
    if (!title.empty()) menu_.title = title;

    return RunClosingRoutine(platform_,
                             {" Do You Want To Save The New KEYLOOM File ( Y / N ) ", 66,
                              " Writing Data To " + fileName_, kFailureHeading,
                              " The Menu Definition File Was Not Saved "},
                             [&] { return WriteMenuDefinition(platform_, fileName_, menu_); });
  }

  // Both references come from the caller's platform, which must outlive the editor; the file name
  // is the editor's own copy.
  Platform& platform_;
  VideoMemory& video_;
  const std::string fileName_;
  MenuDefinition menu_;
  MenuDefinition loaded_;  // as read when the page was built; an empty field edit goes back
  Page page_ = Page::kFunctionKeys;
  bool commandMode_ = false;
};

}  // namespace

std::optional<std::string> MenuFileFromCommandTail(std::string_view commandTail) {
  std::size_t start = 0;
  while (start < commandTail.size() && commandTail[start] == ' ') ++start;
  // When the tail is all blanks, start equals its size and substr gives an empty text, which the
  // length test below turns away.
  std::string name = UpperAscii(commandTail.substr(start));
  if (name.size() <= 2) return std::nullopt;
  return name;
}

int RunKeyloom(Platform& platform, std::string_view commandTail) {
  const std::optional<std::string> fileName = MenuFileFromCommandTail(commandTail);
  if (!fileName) {
    ShowCommandLineError(platform);
    return 1;
  }
  // The file name stays outside the try block so that the handler can still name it after the
  // editor is gone.
  try {
    return MenuEditor(platform, *fileName).run();
  } catch (const RuntimeFailure& failure) {
    ShowEditorFailure(platform, kFailureHeading, " KEYLOOM Stopped ",
                      {DescribeFailure(failure) + ".", *fileName + " was not changed."});
    return 1;
  }
}

}  // namespace bellwort
