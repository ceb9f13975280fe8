// Following files by inotify: a write in place, a replacement by rename, a removal and a new
// file under the name are told; other files of the folder are not; a lost folder falls back
// to the timer until it is back.
#include "web/file_change_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends: on return the
// write and its close have both happened. A missing file is created, an old one is cut to nothing
// first.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The members are built in this order: the fake must stand before the paths that ask it for its
// root, and board and home before the files in them. Each followed file gets a folder of its own.
struct Folders {
  testing::FakePlatform fake;
  fs::path board = fake.root() / "PCB";
  fs::path home = fake.root() / "HOME";
  fs::path usernet = board / "USERNET.DAT";
  fs::path list = home / "BELLWORT.CAL";
  Folders() {
    fs::create_directories(board);
    fs::create_directories(home);
    Write(usernet, "nodes");
    Write(list, "names");
  }
  // Call it after the constructor has made both folders, since with notification allowed a test
  // expects the watch to be on inotify from the start.
  FileChangeWatch watch(bool allowNotify = true) const {
    return FileChangeWatch({usernet.string(), list.string()}, allowNotify);
  }
};

TEST(FileChangeWatch, TellsEachWayAFollowedFileChangesAndNoOtherFile) {
  struct Case {
    const char* what;
    std::function<void(const Folders&)> act;
    bool told;
  };
  // The first case opens for reading and writing together, which does not truncate, so the one
  // byte goes over the old content.
  const std::vector<Case> cases = {
      {"a write in place",
       [](const Folders& f) { std::ofstream(f.usernet, std::ios::in | std::ios::out) << "N"; },
       true},
      {"a replacement by rename",
       [](const Folders& f) {
         // The new bytes go into a name that is not followed, so only the rename can tell of the
         // change to USERNET.DAT.
         Write(f.board / "USERNET.NEW", "new");
         fs::rename(f.board / "USERNET.NEW", f.usernet);
       },
       true},
      {"a removal", [](const Folders& f) { fs::remove(f.usernet); }, true},
      {"the caller search list edited", [](const Folders& f) { Write(f.list, "other"); }, true},
      {"the name in another case", [](const Folders& f) { Write(f.board / "usernet.dat", "x"); },
       true},
      {"another file of the folder", [](const Folders& f) { Write(f.board / "PCBOARD.DAT", "x"); },
       false},
      {"a file whose name begins alike",
       [](const Folders& f) { Write(f.board / "USERNET.DAT.BAK", "x"); }, false},
      {"a read", [](const Folders& f) { std::ifstream(f.usernet).get(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets new folders and a new watch, so no event of one case can be taken for the
    // next.
    Folders folders;
    FileChangeWatch watch = folders.watch();
    ASSERT_EQ(watch.mode(), FileChangeWatch::Mode::kNotify) << watch.why();
    ASSERT_GE(watch.descriptor(), 0);
    // The setup wrote both files before the watch began. If that were still told here, a true
    // after the act would prove nothing.
    EXPECT_FALSE(watch.takeEvents());
    c.act(folders);
    EXPECT_EQ(watch.takeEvents(), c.told);
    EXPECT_FALSE(watch.takeEvents());  // each event is told once
    EXPECT_EQ(watch.mode(), FileChangeWatch::Mode::kNotify);
  }
}

TEST(FileChangeWatch, TheCloseAfterAWriteAlreadyToldBringsNothingNew) {
  Folders folders;
  FileChangeWatch watch = folders.watch();
  // Opened without O_TRUNC, the file is not changed by the open, so the pwrite alone accounts for
  // the first event.
  const int fd = ::open(folders.usernet.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "N", 1, 0), 1);
  EXPECT_TRUE(watch.takeEvents());  // the write, read at once
  ::close(fd);
  EXPECT_FALSE(watch.takeEvents());  // its close: nothing to read again
  // A close for writing with no write told before it may still have changed the file.
  const int again = ::open(folders.usernet.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(again, 0);
  ::close(again);
  EXPECT_TRUE(watch.takeEvents());
}

TEST(FileChangeWatch, SwitchedOffItIsTheTimerAndSaysWhy) {
  Folders folders;
  FileChangeWatch watch = folders.watch(false);
  EXPECT_EQ(watch.mode(), FileChangeWatch::Mode::kTimer);
  EXPECT_EQ(watch.descriptor(), -1);
  EXPECT_EQ(watch.why(), "inotify is switched off");
  // The file really changes, yet nothing is told: in timer mode the watch brings no events of its
  // own.
  Write(folders.usernet, "changed");
  EXPECT_FALSE(watch.takeEvents());
  EXPECT_FALSE(watch.rearm());
}

TEST(FileChangeWatch, ALostFolderFallsBackToTheTimerUntilItIsBack) {
  Folders folders;
  FileChangeWatch watch = folders.watch();
  ASSERT_EQ(watch.mode(), FileChangeWatch::Mode::kNotify);
  fs::remove_all(folders.board);
  // One call does both: it tells the loss as a change and drops to the timer with the reason.
  EXPECT_TRUE(watch.takeEvents());
  EXPECT_EQ(watch.mode(), FileChangeWatch::Mode::kTimer);
  EXPECT_EQ(watch.why(), "a watched folder was removed or unmounted");
  // With the folder still gone, rearm fails and puts the reason for this failure, with the
  // folder's path, in place of the earlier one.
  EXPECT_FALSE(watch.rearm());
  EXPECT_NE(watch.why().find("inotify cannot watch " + folders.board.string()), std::string::npos)
      << watch.why();

  fs::create_directories(folders.board);
  // Only the folder is back, not USERNET.DAT. The rearm succeeds all the same, and the file made
  // afterwards is told.
  EXPECT_TRUE(watch.rearm());
  EXPECT_EQ(watch.mode(), FileChangeWatch::Mode::kNotify);
  EXPECT_TRUE(watch.why().empty());
  Write(folders.usernet, "back");
  EXPECT_TRUE(watch.takeEvents());
}

}  // namespace
}  // namespace bellwort
