// The three editors' save, one table over them: what a save writes, and what each failure of
// the one file replace leaves on disk and tells on the editor's error screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "findlst/findlst.h"
#include "keyloom/keyloom.h"
#include "setwell/setwell.h"
#include "testkit/fake_platform.h"
#include "testkit/file_size_limit.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/field_edit.h"

namespace bellwort {
namespace {

namespace fs = std::filesystem;
using testing::Action;
using testing::CharsAt;
using testing::CrLfLines;
using testing::FakePlatform;
using testing::RowText;
using testing::ScreenDump;

// Numbers start at 1, so each text carries its own line number: Numbered("NAME ", 10) runs from
// "NAME 1" to "NAME 10".
std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

// Works on its own copy, so the caller's list stays as it was. The line counts from 1 and must
// exist: With(menu, 2, ...) changes menu[1].
std::vector<std::string> With(std::vector<std::string> lines, std::size_t line,
                              const std::string& value) {
  lines[line - 1] = value;
  return lines;
}

// One editor as the table sees it: the file it saves, how to edit one value and ask for the
// save, and what it says when the save fails.
struct Editor {
  const char* name;
  std::string file;     // below the test's root
  std::string dosName;  // as its messages name the file
  // Exactly as many lines as the editor's file has; the first test adds one more to see it
  // dropped.
  std::vector<std::string> stored;
  // Runs before the editor's file is written and sets up what the editor needs besides it.
  std::function<void(FakePlatform&)> prepare;
  // Stops short of the answer so that a test can queue an action of its own between the question
  // and the "y".
  std::function<void(FakePlatform&)> editAndClose;  // up to the save question's answer
  std::vector<std::string> saved;
  std::function<int(Platform&)> run;
  // Its outer blanks count: the tests work out the centred column from the full length.
  std::string notSaved;  // the error screen's row 3
};

std::vector<Editor> Editors() {
  // The values lie on drive X:, which this editor's prepare maps; otherwise SETWELL would ask for
  // that drive after the save and use up keys meant for something else.
  std::vector<std::string> config = Numbered("X:\\LINE", 14);
  std::vector<std::string> menu = Numbered("field ", 41);
  std::vector<std::string> names = Numbered("NAME ", 10);
  return {
      {"SETWELL", "BELLWORT.CFG", "BELLWORT.CFG", config,
       [](FakePlatform& f) { f.paths.mapDrive('X', f.root().string()); },
       [](FakePlatform& f) {
         f.keys.push(keys::F(3));
         f.keys.type("C:\\NEW.DAT\r");
         f.keys.push(keys::Escape);
       },
       With(config, 3, "C:\\NEW.DAT"), [](Platform& p) { return RunSetwell(p); },
       " BELLWORT.CFG Was Not Saved "},
      {"KEYLOOM", "MENU.DEF", "MENU.DEF", menu, [](FakePlatform&) {},
       [](FakePlatform& f) {
         f.keys.push(keys::F(1));
         f.keys.type("new text\r");
         f.keys.push(keys::Escape);
         f.keys.type("\r");  // the title prompt
       },
       With(menu, 2, "new text"), [](Platform& p) { return RunKeyloom(p, "menu.def"); },
       " The Menu Definition File Was Not Saved "},
      {"FINDLST", "BW/CALLERS.CAL", "C:\\BW\\CALLERS.CAL", names,
       [](FakePlatform& f) {
         f.writeFile("BELLWORT.CFG", CrLfLines(With(Numbered("x", 14), 8, "C:\\BW\\CALLERS.CAL")));
       },
       [](FakePlatform& f) {
         f.keys.push(keys::F(1));
         f.keys.type("NEW\r");
         f.keys.push(keys::Escape);
       },
       With(names, 1, "NEW"), [](Platform& p) { return RunFindlst(p); },
       " The Caller Search List Was Not Saved "},
  };
}

// The error screen's text from row 7 on, its rows joined as the long lines wrapped.
std::string Details(const VideoMemory& video) {
  // Rows are joined at full width with nothing between them, so an expected text has to be padded
  // to 80 columns a row.
  std::string text;
  for (int row = 7; row <= 12; ++row) text += RowText(video, row);
  return text;
}

// Sorted because a directory is listed in no fixed order, and the test compares two listings.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// An open that is refused with EACCES when refused(flags) says so, as the system would.
std::function<int(int, const char*, int, mode_t)> RefusingOpen(bool (*refused)(int flags)) {
  // The caller reads errno after the -1, so it is set first. An open that is not refused goes to
  // the real system call, which keeps the rest of the run working.
  return [refused](int folder, const char* name, int flags, mode_t mode) {
    if (refused(flags)) {
      errno = EACCES;
      return -1;
    }
    return FileCalls::SystemOpenAt(folder, name, flags, mode);
  };
}

// Both flags together mean a file that must not exist yet. Opening the existing file for writing
// does not match, so that way stays open to the save.
bool IsExclusiveCreation(int flags) {
  return (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
}

TEST(EditorSave, WritesTheEditedLinesAndOnlyAsManyAsTheFileHas) {
  for (const Editor& editor : Editors()) {
    SCOPED_TRACE(editor.name);
    FakePlatform fake;
    editor.prepare(fake);
    std::vector<std::string> longer = editor.stored;
    longer.push_back("one line too many");
    // The surplus line and the closing end-of-file byte must both be gone after the save.
    fake.writeFile(editor.file, CrLfLines(longer) + "\x1a");
    editor.editAndClose(fake);
    fake.keys.type("y\r");
    EXPECT_EQ(editor.run(fake.platform()), 0);
    EXPECT_EQ(fake.readFile(editor.file), CrLfLines(editor.saved));
  }
}

TEST(EditorSave, WhatAFailedOrRefusedSaveLeavesAndTells) {
  struct Situation {
    const char* name;
    // Queued as an action between ESC and the answer, so loading and editing still meet a working
    // system and only the save meets the fault.
    std::function<void(FakePlatform&)> arrange;  // run just before the save
    bool saved;
    // The first detail line after the file's name, and whether it names the folder.
    std::function<std::string(const Editor&, const FakePlatform&)> detail;
    std::string afterwards;  // after the file's name on the next line, when not saved
  };
  // Held outside the table so that the limit lasts only from the emplace() during a run to the
  // reset() after it.
  std::optional<testing::FileSizeLimit> diskFull;
  const std::string unchanged = " is as it was before this save; your changes are not in it.";
  const Situation situations[] = {
      {"the disk is full", [&](FakePlatform&) { diskFull.emplace(); }, false,
       [](const Editor& e, const FakePlatform&) {
         return " cannot write " + e.dosName + ": File too large";
       },
       unchanged},
      {"the rename is refused",
       [](FakePlatform& f) {
         // EXDEV is what the system gives for a rename across file systems. The new contents have
         // been written by then, so this case also shows whether they are cleared away.
         f.paths.calls().renameAt = [](int, const char*, const char*) {
           errno = EXDEV;
           return -1;
         };
       },
       false,
       [](const Editor& e, const FakePlatform&) {
         return " cannot replace " + e.dosName + ": " + std::strerror(EXDEV);
       },
       unchanged},
      {"the folder cannot be opened",
       [](FakePlatform& f) {
         f.paths.calls().openAt =
             RefusingOpen([](int flags) { return (flags & O_DIRECTORY) != 0; });
       },
       false,
       [](const Editor& e, const FakePlatform& f) {
         // Canonical because the message names the folder with symbolic links resolved.
         const fs::path folder = fs::canonical(f.root() / e.file).parent_path();
         return " cannot write " + e.dosName + ": the folder " + folder.string() +
                " cannot be opened: " + std::strerror(EACCES);
       },
       unchanged},
      {"the folder takes no new file",
       [](FakePlatform& f) { f.paths.calls().openAt = RefusingOpen(IsExclusiveCreation); }, true,
       nullptr, ""},
      {"the folder takes no new file and the file refuses writing",
       [](FakePlatform& f) {
         // Refuses any open that could write, which stops both the new file and the direct write
         // to the old one. Opening the folder itself is read-only and still succeeds.
         f.paths.calls().openAt =
             RefusingOpen([](int flags) { return (flags & O_ACCMODE) != O_RDONLY; });
       },
       false,
       [](const Editor& e, const FakePlatform& f) {
         const fs::path folder = fs::canonical(f.root() / e.file).parent_path();
         return " cannot write " + e.dosName + ": the folder " + folder.string() +
                " takes no new file and the file itself may not be written: " +
                std::strerror(EACCES);
       },
       unchanged},
  };
  for (const Editor& editor : Editors()) {
    for (const Situation& s : situations) {
      SCOPED_TRACE(std::string(editor.name) + ", " + s.name);
      FakePlatform fake;
      editor.prepare(fake);
      fake.writeFile(editor.file, CrLfLines(editor.stored));
      const fs::path folder = (fake.root() / editor.file).parent_path();
      // Listed before the run, so that a work file left over from the save shows up as an extra
      // name.
      const std::vector<std::string> before = NamesIn(folder);
      editor.editAndClose(fake);
      fake.keys.push(Action([&] { s.arrange(fake); }));
      fake.keys.type("y\r");
      // The error screen waits for one key; a successful save has no such screen.
      if (!s.saved) testing::PressAKeyForTheFailure(fake);
      const int status = editor.run(fake.platform());
      // Both faults are lifted before the checks below and before the next case writes its files.
      diskFull.reset();
      fake.paths.calls() = FileCalls();
      EXPECT_EQ(NamesIn(folder), before) << "a file left beside it";
      // The only case that saves: creating a new file is refused, so the save has to write into
      // the existing one.
      if (s.saved) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fake.readFile(editor.file), CrLfLines(editor.saved));
        continue;
      }
      EXPECT_EQ(status, 1);
      testing::ExpectTheFailureWaitedForAKey(fake);
      EXPECT_EQ(fake.readFile(editor.file), CrLfLines(editor.stored));
      const VideoMemory& video = fake.video();
      // For " BELLWORT.CFG Was Not Saved ", 28 characters long, this gives column 26.
      const int column = (80 - static_cast<int>(editor.notSaved.size())) / 2;
      EXPECT_TRUE(CharsAt(video, 3, column, editor.notSaved)) << ScreenDump(video);
      // Each detail is broken between words onto rows of its own, after one blank.
      std::string expected;
      // The detail's leading blank is cut off before wrapping and put back on each row. A part of
      // 30 characters becomes 1 + 30 + 49 = 80 columns, one full row of Details().
      for (const std::string& part : WrapWords(s.detail(editor, fake).substr(1), 78)) {
        expected += " " + part + std::string(79 - part.size(), ' ');
      }
      expected += " " + editor.dosName + s.afterwards;
      // Only as much as expected is compared, because blank screen follows the last text.
      EXPECT_EQ(Details(video).substr(0, expected.size()), expected) << ScreenDump(video);
    }
  }
}

TEST(EditorSave, AFileWithASecondNameKeepsIt) {
  for (const Editor& editor : Editors()) {
    SCOPED_TRACE(editor.name);
    FakePlatform fake;
    editor.prepare(fake);
    const fs::path path = fake.writeFile(editor.file, CrLfLines(editor.stored));
    // A hard link: two names for one file. Renaming a new file over the first name would leave
    // SECOND.NAME with the old contents.
    fs::create_hard_link(path, fake.root() / "SECOND.NAME");
    editor.editAndClose(fake);
    fake.keys.type("y\r");
    EXPECT_EQ(editor.run(fake.platform()), 0);
    EXPECT_EQ(fake.readFile("SECOND.NAME"), CrLfLines(editor.saved));
    // Equal contents could also come from two separate files; this asks whether both names still
    // lead to one.
    EXPECT_TRUE(fs::equivalent(path, fake.root() / "SECOND.NAME"));
  }
}

}  // namespace
}  // namespace bellwort
