// The one replace of a file: what it leaves behind when it works, when it fails at each step,
// against a link planted beside the target, and while two programs replace one file at once.
#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/folder_walk.h"
#include "testkit/fake_platform.h"
#include "testkit/file_size_limit.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::ReadWholeFile;

namespace fs = std::filesystem;
using testing::FakePlatform;

void Spill(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

bool CreatesExclusively(int flags) {
  return (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
}

bool IsFolder(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

class FileReplace : public ::testing::Test {
 protected:
  fs::path folder() const { return fake.root() / "set"; }
  fs::path target() const { return folder() / "S.CFG"; }
  void SetUp() override {
    fs::create_directory(folder());
    Spill(target(), "old\r\n");
    ::chmod(target().c_str(), 0640);
  }
  ReplaceOutcome replace(const std::string& bytes) {
    return ReplaceFile(calls, target().string(), ContentOf(bytes));
  }

  FakePlatform fake;
  FileCalls calls;
};

TEST_F(FileReplace, WritesTheNewBytesAndKeepsTheMode) {
  const ino_t before = StatOf(target()).st_ino;
  const ReplaceOutcome outcome = replace("new\r\nlines\r\n");
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(ReadWholeFile(target()), "new\r\nlines\r\n");
  EXPECT_EQ(StatOf(target()).st_mode & 07777, 0640u);
  EXPECT_NE(StatOf(target()).st_ino, before);  // a new file took the old one's place
  EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});
}

// Each step that can fail: the old file stays whole, no new file is left beside it, and the
// failure is told with the errno of the step.
TEST_F(FileReplace, EveryFailureLeavesTheOldFileAndNothingBeside) {
  struct Case {
    const char* name;
    std::function<void(FileCalls&)> inject;
    int error;
    Refusal refusal;
  } cases[] = {
      {"the new file cannot be made",
       [](FileCalls& c) {
         c.openAt = [](int folder, const char* name, int flags, mode_t mode) {
           if (CreatesExclusively(flags)) {
             errno = ENOSPC;
             return -1;
           }
           return FileCalls::SystemOpenAt(folder, name, flags, mode);
         };
       },
       ENOSPC, Refusal::kFolder},
      {"the new file cannot be synced",
       [](FileCalls& c) {
         c.fsync = [](int fd) {
           if (IsFolder(fd)) return FileCalls::SystemFsync(fd);
           errno = EIO;
           return -1;
         };
       },
       EIO, Refusal::kWrite},
      {"the rename is refused",
       [](FileCalls& c) {
         c.renameAt = [](int, const char*, const char*) {
           errno = EXDEV;
           return -1;
         };
       },
       EXDEV, Refusal::kRename},
      {"the folder cannot be opened",
       [](FileCalls& c) {
         c.openAt = [](int folder, const char* name, int flags, mode_t mode) {
           if ((flags & O_DIRECTORY) != 0) {
             errno = EACCES;
             return -1;
           }
           return FileCalls::SystemOpenAt(folder, name, flags, mode);
         };
       },
       EACCES, Refusal::kFolderClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = FileCalls();
    c.inject(calls);
    const ReplaceOutcome outcome = replace("new\r\n");
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_EQ(outcome.left, LeftBehind::kOld);
    EXPECT_EQ(ReadWholeFile(target()), "old\r\n");
    EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});
  }
}

TEST_F(FileReplace, AWriteThatFailsOnAFullDiskLeavesTheOldFile) {
  ReplaceOutcome outcome;
  {
    testing::FileSizeLimit diskFull;
    outcome = replace("far more than eight bytes\r\n");
  }
  EXPECT_EQ(outcome.error, EFBIG);
  EXPECT_EQ(outcome.left, LeftBehind::kOld);
  EXPECT_EQ(ReadWholeFile(target()), "old\r\n");
  EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});
}

TEST_F(FileReplace, TheFolderIsSyncedAfterTheRename) {
  std::vector<std::string> steps;
  calls.renameAt = [&](int folder, const char* from, const char* to) {
    steps.push_back("rename");
    return FileCalls::SystemRenameAt(folder, from, to);
  };
  calls.fsync = [&](int fd) {
    steps.push_back(IsFolder(fd) ? "sync folder" : "sync file");
    return FileCalls::SystemFsync(fd);
  };
  ASSERT_TRUE(replace("new\r\n").ok());
  EXPECT_EQ(steps, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
}

// A user who may write the folder plants a link to another file where the save would put
// its new file; when root saves, that other file must stay as it was.
TEST_F(FileReplace, ALinkPlantedBesideTheTargetIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root's save can be turned against another file";
  const fs::path victim = fake.root() / "victim";
  struct Case {
    const char* name;
    std::function<void(FileCalls&)> plant;
  } cases[] = {
      {"at the name of an earlier save's new file",
       [&](FileCalls&) { fs::create_symlink(victim, fs::path(target().string() + ".bw-new")); }},
      {"at the very name the save picks, just before it opens it",
       [&](FileCalls& c) {
         c.openAt = [&, planted = false](int at, const char* name, int flags, mode_t mode) mutable {
           if (!planted && std::string_view(name).starts_with("S.CFG.bw-")) {
             fs::create_symlink(victim, folder() / name);
             planted = true;
           }
           return FileCalls::SystemOpenAt(at, name, flags, mode);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    fs::create_directory(folder());
    Spill(target(), "old\r\n");
    Spill(victim, "precious\n");
    ASSERT_EQ(::chown(victim.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(victim.c_str(), 0604), 0);
    calls = FileCalls();
    c.plant(calls);
    const ReplaceOutcome outcome = replace("settings\r\n");
    EXPECT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(ReadWholeFile(victim), "precious\n");
    const struct stat info = StatOf(victim);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_TRUE(S_ISREG(StatOf(target()).st_mode));
    EXPECT_EQ(ReadWholeFile(target()), "settings\r\n");
  }
}

// A link on the way to the file is followed only when it and every link after it are ours or
// root's: anyone else's link, the folder owner's too, would have root's save replace whatever
// file it names. The refusal names the link and its owner.
TEST_F(FileReplace, ALinkOfAnotherUsersOnTheWayIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  const fs::path victim = fake.root() / "victim";
  const fs::path link = folder() / "LINKED.CFG";
  const fs::path between = fake.root() / "between";
  const fs::path elsewhere = fake.root() / "elsewhere";
  struct Case {
    const char* name;
    uid_t linkOwner;    // of the link at the name
    uid_t folderOwner;  // of the folder that holds it
    // A second link that the first names (it names the victim), and its owner; or none.
    bool chained;
    uid_t chainOwner;
    bool followed;
    fs::path refused;  // the link named in the refusal
  } cases[] = {
      {"another user's link in root's folder", 4321, 0, false, 0, false, link},
      {"root's own link", 0, 4321, false, 0, true, ""},
      {"the folder owner's link", 4321, 4321, false, 0, false, link},
      {"root's link to another user's link", 0, 0, true, 4321, false, between},
      {"root's link to root's link", 0, 4321, true, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spill(victim, "precious\n");
    fs::remove(link);
    fs::remove(between);
    if (c.chained) {
      fs::create_symlink(victim, between);
      ASSERT_EQ(::lchown(between.c_str(), c.chainOwner, c.chainOwner), 0);
    }
    fs::create_symlink(c.chained ? between : victim, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown(folder().c_str(), c.folderOwner, c.folderOwner), 0);
    const ReplaceOutcome outcome = ReplaceFile(calls, link.string(), ContentOf("settings\r\n"));
    EXPECT_EQ(outcome.ok(), c.followed);
    EXPECT_EQ(ReadWholeFile(victim), c.followed ? "settings\r\n" : "precious\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(outcome.refusal, c.followed ? Refusal::kNone : Refusal::kForeignLink);
    if (!c.followed) {
      EXPECT_EQ(outcome.link, c.refused.string());
      EXPECT_EQ(outcome.linkOwner, 4321u);
      EXPECT_EQ(RefusedLinkText(outcome),
                c.refused.string() + " is a link of user 4321, which is not followed");
    }
  }

  // A folder on the way that is another user's link is not gone into either.
  fs::create_directory(elsewhere);
  const fs::path through = fake.root() / "through";
  fs::create_directory_symlink(elsewhere, through);
  ASSERT_EQ(::lchown(through.c_str(), 4321, 4321), 0);
  const ReplaceOutcome refused =
      ReplaceFile(calls, (through / "S.CFG").string(), ContentOf("settings\r\n"));
  EXPECT_EQ(refused.refusal, Refusal::kForeignLink);
  EXPECT_EQ(refused.link, through.string());
  EXPECT_FALSE(fs::exists(elsewhere / "S.CFG"));
}

// A process that swaps the file and another user's link to a file of root's, over and over
// (renameat2's RENAME_EXCHANGE), while root saves: no save ever writes through the link, each
// either replaces the name or refuses the link it met.
TEST_F(FileReplace, ALinkSwappedInWhileSavingIsNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root's save can be turned against another file";
  const fs::path victim = fake.root() / "victim";
  const fs::path link = folder() / "SWAP";
  Spill(victim, "precious\n");
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  fs::create_symlink(victim, link);
  ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
  int started[2] = {-1, -1};
  ASSERT_EQ(::pipe(started), 0);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    // Bounded in count and time, should the test not end it.
    const time_t until = ::time(nullptr) + 20;
    for (int i = 0; i < 20000000 && ::time(nullptr) < until; ++i) {
      ::renameat2(AT_FDCWD, target().c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      if (i == 1000) ::close(started[1]);
    }
    ::_exit(0);
  }
  ::close(started[1]);
  char none = 0;
  ASSERT_EQ(::read(started[0], &none, 1), 0);  // the swapping has begun
  ::close(started[0]);
  int saved = 0;
  int refused = 0;
  int other = 0;
  const time_t until = ::time(nullptr) + 4;
  for (int i = 0; i < 2000 && ::time(nullptr) < until; ++i) {
    const ReplaceOutcome outcome = replace("settings\r\n");
    if (outcome.ok()) {
      ++saved;
    } else if (outcome.refusal == Refusal::kForeignLink) {
      ++refused;
    } else {
      ++other;
    }
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_EQ(ReadWholeFile(victim), "precious\n");
  EXPECT_EQ(StatOf(victim).st_mode & 07777, 0600u);
  EXPECT_EQ(other, 0);
  EXPECT_GT(saved, 0) << refused << " refused";
}

// Links of /proc name no file (a descriptor, a process's folder): a save is never made
// through them, whether the kernel's openat2 or the plain walk looks.
TEST_F(FileReplace, AMagicLinkOfProcIsNotFollowed) {
  for (const StepCall how : {StepCall::kBest, StepCall::kOpenat}) {
    const WalkedPath walked = WalkToFile("/proc/self/cwd/S.CFG", how);
    EXPECT_EQ(walked.error, ELOOP);
    const UniqueFd open(::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string descriptor = "/proc/self/fd/" + std::to_string(open.get());
    EXPECT_EQ(WalkToFile(descriptor + "/S.CFG", how).error, ELOOP);
  }
  const fs::path here = fs::current_path();
  fs::current_path(folder());
  EXPECT_FALSE(ReplaceFile(calls, "/proc/self/cwd/S.CFG", ContentOf("x")).ok());
  fs::current_path(here);
  EXPECT_EQ(ReadWholeFile(target()), "old\r\n");
}

// Both ways of walking find the same folder and name, through links of our own and "..".
TEST_F(FileReplace, TheWalkFindsTheFolderThroughOwnLinks) {
  fs::create_directory(folder() / "deep");
  fs::create_symlink("deep/../S.CFG", folder() / "UP.CFG");
  fs::create_symlink(folder() / "UP.CFG", fake.root() / "FAR.CFG");
  fs::create_directory_symlink("set/deep", fake.root() / "DEEP");
  const std::string where = fs::canonical(folder()).string();
  struct Case {
    std::string path;
    std::string folder;
    std::string name;
  } cases[] = {
      {target().string(), where, "S.CFG"},
      {(fake.root() / "FAR.CFG").string(), where, "S.CFG"},
      {(fake.root() / "DEEP" / ".." / "NEW.CFG").string(), where, "NEW.CFG"},
      {(folder() / "deep" / "NEW.CFG").string(), where + "/deep", "NEW.CFG"},
  };
  for (const StepCall how : {StepCall::kBest, StepCall::kOpenat}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      const WalkedPath walked = WalkToFile(c.path, how);
      ASSERT_TRUE(walked.ok()) << walked.error;
      EXPECT_EQ(walked.where, c.folder);
      EXPECT_EQ(walked.name, c.name);
    }
    EXPECT_EQ(WalkToFile((folder() / "deep" / "").string(), how).error, EISDIR);
    EXPECT_EQ(WalkToFile((target() / "X").string(), how).error, ENOTDIR);
  }
}

// A save killed on the way (kill -9) leaves its new file; the next save of that file removes
// what is of its own pattern, the saver's and older than a minute, and nothing else.
TEST_F(FileReplace, ASaveRemovesWhatAKilledSaveOfTheFileLeft) {
  struct Leftover {
    const char* name;
    int ageSeconds;
    bool ours;  // else another user's, which only root can make
    bool removed;
  } leftovers[] = {
      {"S.CFG.bw-Ab3xY9", 120, true, true},   {"S.CFG.bw-Qq0000", 5, true, false},
      {"S.CFG.bw-Ab3xY", 120, true, false},   {"S.CFG.bw-Ab3xY9z", 120, true, false},
      {"S.CFG.bw-Ab_xY9", 120, true, false},  {"T.CFG.bw-Ab3xY9", 120, true, false},
      {"S.CFG.bw-Zz9zz9", 120, false, false},
  };
  const auto made = [](const Leftover& l) { return l.ours || ::geteuid() == 0; };
  for (const Leftover& l : leftovers) {
    if (!made(l)) continue;
    const fs::path path = folder() / l.name;
    Spill(path, "half a save");
    if (!l.ours) {
      ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    }
    const timespec then{::time(nullptr) - l.ageSeconds, 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  ASSERT_TRUE(replace("new\r\n").ok());
  for (const Leftover& l : leftovers) {
    if (made(l)) {
      EXPECT_EQ(fs::exists(folder() / l.name), !l.removed) << l.name;
    }
  }
  EXPECT_EQ(ReadWholeFile(target()), "new\r\n");
}

TEST_F(FileReplace, OwnerKeptWhenRootSaves) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to its owner";
  ASSERT_EQ(::chown(target().c_str(), 2345, 3456), 0);
  ASSERT_TRUE(replace("new\r\n").ok());
  EXPECT_EQ(StatOf(target()).st_uid, 2345u);
  EXPECT_EQ(StatOf(target()).st_gid, 3456u);
  EXPECT_EQ(StatOf(target()).st_mode & 07777, 0640u);
}

TEST_F(FileReplace, AFileWithTwoNamesIsWrittenInPlaceSoBothNamesSeeIt) {
  const fs::path other = fake.root() / "OTHER.CFG";
  fs::create_hard_link(target(), other);
  ASSERT_TRUE(replace("new\r\n").ok());
  EXPECT_EQ(ReadWholeFile(target()), "new\r\n");
  EXPECT_EQ(ReadWholeFile(other), "new\r\n");
  EXPECT_EQ(StatOf(target()).st_ino, StatOf(other).st_ino);
  EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});

  // A file we may not write is not replaced under its name either: the other names keep it.
  calls.openAt = [](int folder, const char* name, int flags, mode_t mode) {
    if ((flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return FileCalls::SystemOpenAt(folder, name, flags, mode);
  };
  const ReplaceOutcome refused = replace("newer\r\n");
  EXPECT_EQ(refused.error, EACCES);
  EXPECT_EQ(refused.refusal, Refusal::kFile);
  EXPECT_EQ(ReadWholeFile(other), "new\r\n");
  EXPECT_EQ(StatOf(target()).st_ino, StatOf(other).st_ino);
}

// A second name of a file not the folder owner's may be a system file linked in (where hard
// links are not protected): root's save replaces the name and leaves that file alone.
TEST_F(FileReplace, AnotherUsersFileWithASecondNameIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand the folder to another user";
  const fs::path system = fake.root() / "SYSTEM.FILE";
  fs::remove(target());
  Spill(system, "precious\n");
  fs::create_hard_link(system, target());
  ASSERT_EQ(::chown(folder().c_str(), 4321, 4321), 0);
  ASSERT_TRUE(replace("settings\r\n").ok());
  EXPECT_EQ(ReadWholeFile(system), "precious\n");
  EXPECT_EQ(ReadWholeFile(target()), "settings\r\n");
}

// A folder where no new file may be made (read-only, or another user's): the file itself is
// written in place; what fails before its old bytes go keeps them.
TEST_F(FileReplace, AFolderThatTakesNoNewFileGetsTheFileWrittenInPlace) {
  const auto refuseNewFiles = [](FileCalls& c, bool fileRefusesToo) {
    c.openAt = [fileRefusesToo](int folder, const char* name, int flags, mode_t mode) {
      const bool writing = (flags & O_ACCMODE) != O_RDONLY;
      if (CreatesExclusively(flags) || (fileRefusesToo && writing)) {
        errno = EACCES;
        return -1;
      }
      return FileCalls::SystemOpenAt(folder, name, flags, mode);
    };
  };
  const ino_t inode = StatOf(target()).st_ino;

  refuseNewFiles(calls, false);
  ASSERT_TRUE(replace("new and longer\r\n").ok());
  EXPECT_EQ(ReadWholeFile(target()), "new and longer\r\n");
  EXPECT_EQ(StatOf(target()).st_ino, inode);

  ReplaceOutcome tooBig;
  {
    testing::FileSizeLimit limit(16);
    tooBig = replace("more bytes than the limit lets through\r\n");
  }
  EXPECT_EQ(tooBig.error, EFBIG);
  EXPECT_EQ(tooBig.left, LeftBehind::kOld);
  EXPECT_EQ(ReadWholeFile(target()), "new and longer\r\n");

  refuseNewFiles(calls, true);
  const ReplaceOutcome refused = replace("x\r\n");
  EXPECT_EQ(refused.error, EACCES);
  EXPECT_EQ(refused.refusal, Refusal::kFolderAndFile);
  EXPECT_EQ(refused.folder, fs::canonical(folder()).string());
  EXPECT_EQ(ReadWholeFile(target()), "new and longer\r\n");
  EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});
}

TEST_F(FileReplace, WhatIsNoPlainFileIsNotReplaced) {
  fs::create_directory(folder() / "DIR.CFG");
  const ReplaceOutcome folderInTheWay =
      ReplaceFile(calls, (folder() / "DIR.CFG").string(), ContentOf("x"));
  EXPECT_EQ(folderInTheWay.refusal, Refusal::kNotAFile);
  EXPECT_TRUE(fs::is_directory(folder() / "DIR.CFG"));
  ::chmod(target().c_str(), 0444);
  EXPECT_EQ(replace("x").refusal, Refusal::kReadOnly);
  EXPECT_EQ(ReadWholeFile(target()), "old\r\n");
}

// Two programs save one file over and over while a third reads it: every read finds one of
// the two versions whole, every save says it worked, and the mode stays.
TEST_F(FileReplace, TwoSavesAtOnceEachLeaveAWholeVersion) {
  const std::string first = std::string(3000, 'a') + "\r\n";
  const std::string second = std::string(1000, 'b') + "\r\n" + std::string(900, 'c') + "\r\n";
  Spill(target(), first);
  constexpr int kSaves = 200;
  std::vector<pid_t> savers;
  for (const std::string* version : {&first, &second}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) failures += replace(*version).ok() ? 0 : 1;
      ::_exit(failures == 0 ? 0 : 1);
    }
    savers.push_back(child);
  }
  int torn = 0;
  int reads = 0;
  for (;;) {
    int status = 0;
    bool running = false;
    for (pid_t& saver : savers) {
      if (saver > 0 && ::waitpid(saver, &status, WNOHANG) == 0) running = true;
    }
    const std::string seen = ReadWholeFile(target());
    ++reads;
    if (seen != first && seen != second) ++torn;
    if (!running) break;
  }
  // Collected for their status now that every one has ended.
  for (pid_t saver : savers) {
    int status = 0;
    if (::waitpid(saver, &status, 0) == saver) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(StatOf(target()).st_mode & 07777, 0640u);
  EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{"S.CFG"});
}

TEST_F(FileReplace, ASaveWaitsForTheOneBeforeItInTheFolder) {
  const UniqueFd held(::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(replace("new\r\n").ok() ? 0 : 1);
  ::usleep(300000);
  EXPECT_EQ(ReadWholeFile(target()), "old\r\n");
  ::flock(held.get(), LOCK_UN);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(target()), "new\r\n");
}

TEST(CopyFile, CopiesByteForByteAndNeverOntoItself) {
  FakePlatform fake;
  const FileCalls calls;
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  Spill(fake.root() / "FROM", bytes);
  Spill(fake.root() / "TO", "older copy");
  EXPECT_EQ(CopyFile(calls, (fake.root() / "FROM").string(), (fake.root() / "TO").string()), 0);
  EXPECT_EQ(ReadWholeFile(fake.root() / "TO"), bytes);
  EXPECT_EQ(CopyFile(calls, (fake.root() / "FROM").string(), (fake.root() / "FROM").string()),
            EINVAL);
  EXPECT_EQ(ReadWholeFile(fake.root() / "FROM"), bytes);
  EXPECT_EQ(CopyFile(calls, (fake.root() / "NONE").string(), (fake.root() / "TO").string()),
            ENOENT);
}

}  // namespace
}  // namespace bellwort
