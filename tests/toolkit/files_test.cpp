/*
 * Checks record-wise and line-wise file access on a FakePlatform, whose root folder stands in for
 * drive C:, so a file planted under a native path is opened by its DOS name. The RecordFile cases
 * cover the record count, reads past the end, fetching ahead and the flags of an open; the
 * TextFile cases cover splitting into lines, saving, and what refuses a read or a save. System
 * failures are staged by replacing functions in fake.paths.calls(), which set errno. They come
 * back as the DOS error of a RuntimeFailure when opening or reading, and in a WriteResult when
 * saving.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/unique_fd.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"
#include "toolkit/record_file.h"
#include "toolkit/text_file.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// The count is the length divided by the record size, rounded to nearest with a tie going to the
// even number: 680 bytes are 10.625 records and count as 11, 672 are 10.5 and count as 10, 736 are
// 11.5 and count as 12.
TEST(RecordFile, CountsHalvesToEven) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {64 * 10 + 40, 11}, {64 * 10 + 32, 10}, {64 * 11 + 32, 12}, {0, 0}, {31, 0}, {33, 1}};
  for (auto [length, count] : cases) EXPECT_EQ(RecordCountFor(length, 64), count) << length;
}

TEST(RecordFile, ReadsZerosPastTheEnd) {
  FakePlatform fake;
  fake.writeFile("R.DAT",
                 "abcdefgh"
                 "ij");
  // The name is given in lower case and still has to find R.DAT.
  RecordFile file(fake.platform(), "c:\\r.dat", 4);
  EXPECT_FALSE(file.missing());
  EXPECT_EQ(file.recordCount(), 2);  // 2.5 rounds to 2
  EXPECT_EQ(file.read(2), "efgh");
  // Record 3 starts at byte 8, beyond recordCount(), yet the two bytes the file has there come
  // back, filled up with zeros. The rounded count is therefore no limit for read(). The explicit
  // length 4 keeps the zeros in the expected string.
  EXPECT_EQ(file.read(3), std::string("ij\0\0", 4));
  EXPECT_EQ(file.read(9), std::string(4, '\0'));
  EXPECT_EQ(file.readBlock(1, 2), "abcdefgh");
  // A count of zero or less asks for nothing and gives an empty string, not a failure.
  EXPECT_EQ(file.readBlock(1, 0), "");
  EXPECT_EQ(file.readBlock(1, -1), "");
}

// The board's files are never made: a missing one reads as an empty file, and the folder
// it would stand in holds afterwards just what it held before.
TEST(RecordFile, AMissingFileReadsAsAnEmptyOneAndIsNotMade) {
  FakePlatform fake;
  fake.writeFile("PCB/OTHER.DAT", "x");
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(fake.root() / "PCB"),
                         std::filesystem::directory_iterator());
  };
  {
    // The inner scope destroys the file before the folder is looked at, so a file made at closing
    // would be noticed too.
    const RecordFile file(fake.platform(), "C:\\PCB\\NEW.DAT", 53);
    EXPECT_TRUE(file.missing());
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.recordCount(), 0);
    EXPECT_EQ(file.read(1), std::string(53, '\0'));
    EXPECT_EQ(file.readBlock(2, 3), std::string(3 * 53, '\0'));
  }
  EXPECT_FALSE(fake.fileExists("PCB/NEW.DAT"));
  // OTHER.DAT alone; a second entry would be a file left behind under whatever name.
  EXPECT_EQ(entries(), 1);
}

// Records fetched ahead are in the page cache afterwards, read from the disk front to back;
// a range past the end of the file, or of a missing one, is nothing to fetch.
TEST(RecordFile, RecordsFetchedAheadAreInThePageCache) {
  FakePlatform fake;
  // 4 MiB, which is 32768 records of 128 bytes.
  fake.writeFile("BIG.DAT", std::string(std::size_t{4} << 20, 'x'));
  const std::string native = (fake.root() / "BIG.DAT").string();
  // A descriptor of the test's own, used to drop the file from the cache and to probe it without
  // going through RecordFile.
  const UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(fd);
  // mincore, which unlike a read that may not wait starts no readahead of its own.
  const auto cached = [&](off_t offset) {
    const long page = ::sysconf(_SC_PAGESIZE);
    // mmap takes only offsets that are multiples of the page size, so the offset is rounded down:
    // with pages of 4096 bytes the last byte, 4194303, is probed through the page at 4190208.
    void* map = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_SHARED, fd.get(),
                       offset / page * page);
    unsigned char resident = 0;
    // Only the lowest bit of mincore's answer is defined. A failed map or mincore counts as not
    // cached.
    const bool in = map != MAP_FAILED &&
                    ::mincore(map, static_cast<std::size_t>(page), &resident) == 0 &&
                    (resident & 1) != 0;
    if (map != MAP_FAILED) ::munmap(map, static_cast<std::size_t>(page));
    return in;
  };
  ::fdatasync(fd.get());
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
  // The drop works on clean pages only, hence the fdatasync before it. Where pages stay resident
  // all the same, as on tmpfs, nothing could be learnt from finding them cached later.
  if (cached(0) || cached(std::int64_t{3} << 20)) {
    GTEST_SKIP() << "this file system keeps the file in memory";
  }
  const RecordFile file(fake.platform(), "C:\\BIG.DAT", 128);
  // Records count from 1, so record 16385 starts at 16384 * 128 = 2097152, exactly 2 MiB, and
  // 16384 records reach the end of the file.
  file.fetchAhead(16385, 16384);  // the second half of the file: records of 128 bytes
  // The first page lies 2 MiB before the range; finding it cached would mean that more was fetched
  // than asked for.
  EXPECT_FALSE(cached(0));
  for (const off_t offset : {off_t{2} << 20, off_t{3} << 20, (off_t{4} << 20) - 1}) {
    EXPECT_TRUE(cached(offset)) << offset;
  }
  // Record 40000 lies past the last, 32768, and record 0 before the first; both calls must return
  // without throwing.
  file.fetchAhead(40000, 10);
  file.fetchAhead(0, 10);
  const RecordFile missing(fake.platform(), "C:\\NONE.DAT", 128);
  missing.fetchAhead(1, 10);
  EXPECT_TRUE(missing.missing());
}

TEST(RecordFile, FailuresThrow) {
  FakePlatform fake;
  EXPECT_THROW(RecordFile(fake.platform(), "Q:\\X", 53), RuntimeFailure);
  try {
    [[maybe_unused]] const RecordFile file(fake.platform(), "C:\\NODIR\\X", 53);
    FAIL();
  } catch (const RuntimeFailure& failure) {
    // DOS error 3 is path not found. A missing folder throws from the constructor, whereas a
    // missing file in a folder that exists reads as empty.
    EXPECT_EQ(failure.dosError(), 3);
  }
}

// Every open asks for reading alone, never to create: so a file the system lets this user
// only read, or one on a read-only mount, reads as well as any; one it refuses to read is
// the run-time failure of access denied.
TEST(RecordFile, OpensForReadingOnly) {
  struct Case {
    const char* name;
    int refusal;  // errno for any open that asks for more than reading; 0 for none
    bool readRefused;
    bool opens;
  } cases[] = {
      {"everything granted", 0, false, true},
      {"only reading granted", EACCES, false, true},
      {"a read-only mount", EROFS, false, true},
      {"reading refused", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.writeFile("R.DAT", "abcdefgh");
    std::vector<int> asked;
    fake.paths.calls().open = [&](const char* path, int flags, mode_t mode) {
      // Only the access mode and the flags that create or alter a file are kept, so that others,
      // such as O_CLOEXEC, do not disturb the comparison at the end.
      asked.push_back(flags & (O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND));
      const bool more = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
      if ((more && c.refusal != 0) || c.readRefused) {
        // An open that asks for too much gets the errno of its case; a refused plain read gets
        // EACCES, which has to arrive as DOS error 5.
        errno = more && c.refusal != 0 ? c.refusal : EACCES;
        return -1;
      }
      return FileCalls::SystemOpen(path, flags, mode);
    };
    if (!c.opens) {
      try {
        [[maybe_unused]] const RecordFile file(fake.platform(), "C:\\R.DAT", 4);
        ADD_FAILURE() << "opened";
      } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(failure.dosError(), 5);
      }
    } else {
      const RecordFile file(fake.platform(), "C:\\R.DAT", 4);
      EXPECT_EQ(file.recordCount(), 2);
      EXPECT_EQ(file.read(2), "efgh");
    }
    // One entry exactly: an open for writing that fell back to reading after a refusal would leave
    // two.
    EXPECT_EQ(asked, (std::vector<int>{O_RDONLY}));
    EXPECT_EQ(fake.readFile("R.DAT"), "abcdefgh");
  }
}

// A refusal is the answer at once, in its own DOS error.
TEST(RecordFile, ARefusalIsTheAnswerAtOnce) {
  FakePlatform fake;
  int opens = 0;
  fake.paths.calls().open = [&](const char*, int, mode_t) {
    ++opens;
    errno = EMFILE;
    return -1;
  };
  try {
    [[maybe_unused]] const RecordFile file(fake.platform(), "C:\\R.DAT", 4);
    ADD_FAILURE() << "opened";
  } catch (const RuntimeFailure& failure) {
    // EMFILE becomes DOS error 4, too many open files.
    EXPECT_EQ(failure.dosError(), 4);
  }
  // A second open would mean that the refusal was tried again.
  EXPECT_EQ(opens, 1);
}

TEST(TextFile, ReadsCrLfAndBareLfAndAnUnendedLastLine) {
  FakePlatform fake;
  fake.writeFile("T.TXT", "one\r\ntwo\nthree\r\n\r\nlast");
  EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT"),
            (std::vector<std::string>{"one", "two", "three", "", "last"}));
  // The third argument caps the number of lines returned.
  EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT", 2),
            (std::vector<std::string>{"one", "two"}));
  // Unlike a RecordFile, a text file that is missing is a failure.
  EXPECT_THROW(ReadTextLines(fake.platform(), "C:\\NONE.TXT"), RuntimeFailure);
}

TEST(TextFile, WritesWholeAndKeepsPermissions) {
  FakePlatform fake;
  const auto path = fake.writeFile("S.CFG", "old\r\n");
  ::chmod(path.c_str(), 0640);
  const WriteResult result = WriteTextLines(fake.platform(), "C:\\S.CFG", {"a", "", "b "});
  EXPECT_TRUE(result.ok) << result.message;
  // Each string is ended with CR LF, the empty one becomes a bare line end, and the trailing blank
  // of the last is kept.
  EXPECT_EQ(fake.readFile("S.CFG"), "a\r\n\r\nb \r\n");
  struct stat info {};
  ::stat(path.c_str(), &info);
  // A save that renames a new file over the old one has to carry the mode over, or the new file's
  // own mode would show here.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(TextFile, ALinkedFileIsWrittenWhereTheLinkPoints) {
  FakePlatform fake;
  fake.writeFile("real/S.CFG", "old\r\n");
  std::filesystem::create_symlink(fake.root() / "real" / "S.CFG", fake.root() / "S.CFG");
  ASSERT_TRUE(WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"}).ok);
  // Renaming onto the link itself would turn it into a regular file and leave the old text in
  // real/S.CFG; this check and the next rule out both.
  EXPECT_TRUE(std::filesystem::is_symlink(fake.root() / "S.CFG"));
  EXPECT_EQ(fake.readFile("real/S.CFG"), "new\r\n");
}

TEST(TextFile, AReadOnlyFileIsNotReplaced) {
  FakePlatform fake;
  const auto path = fake.writeFile("S.CFG", "old\r\n");
  ::chmod(path.c_str(), 0444);
  // A rename needs write permission on the folder, not on the file it replaces, so a read-only
  // file is kept only because its own mode is respected.
  const WriteResult result = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.dosError, 5);
  EXPECT_EQ(fake.readFile("S.CFG"), "old\r\n");
}

// A DOS editor ends a text file with Ctrl-Z; nothing from it on is a line or part of one.
TEST(TextFile, CtrlZEndsTheFileWhereverItStands) {
  // The text before the Ctrl-Z counts as a last line if there is any, and loses a carriage return
  // at its end: "one\r" gives "one". Right after a line end, or as the first byte, Ctrl-Z adds no
  // empty line.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"glued to the last line",
       "one\r\nC:\\PCB\\PCBSTATS.DAT\x1a",
       {"one", "C:\\PCB\\PCBSTATS.DAT"}},
      {"on a line of its own", "one\r\ntwo\r\n\x1a", {"one", "two"}},
      {"inside a line", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
      {"after a carriage return", "one\r\x1a\n", {"one"}},
      {"absent", "one\r\ntwo", {"one", "two"}},
      {"the first byte", "\x1aone\r\n", {}},
  };
  FakePlatform fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.writeFile("T.TXT", c.bytes);
    EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT"), c.lines);
    // No case has more than two lines, so a cap of five must change nothing.
    EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT", 5), c.lines);
  }
}

TEST(TextFile, AFailedWriteSaysWhatRefusedAndWhatTheFileHolds) {
  FakePlatform fake;
  fake.writeFile("S.CFG", "old\r\n");
  // The rename is where the new text would take over the old name. If it fails, S.CFG must hold
  // its old bytes, and the result has to say so.
  fake.paths.calls().renameAt = [](int, const char*, const char*) {
    errno = EXDEV;
    return -1;
  };
  const WriteResult renamed = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_FALSE(renamed.ok);
  EXPECT_EQ(renamed.message, "cannot replace C:\\S.CFG: " + std::string(std::strerror(EXDEV)));
  EXPECT_EQ(renamed.afterwards,
            "C:\\S.CFG is as it was before this save; your changes are not in it.");
  EXPECT_EQ(fake.readFile("S.CFG"), "old\r\n");

  // Fresh calls put the system's functions back, so the rename works again and the next refusal
  // stands alone.
  fake.paths.calls() = FileCalls();
  fake.paths.calls().openAt = [](int folder, const char* name, int flags, mode_t mode) {
    // Opens for reading still pass, so the save gets as far as being refused both a new file in
    // the folder and the file itself; the message names both.
    if ((flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return FileCalls::SystemOpenAt(folder, name, flags, mode);
  };
  const WriteResult refused = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_EQ(refused.dosError, 5);
  EXPECT_EQ(
      refused.message,
      "cannot write C:\\S.CFG: the folder " + std::filesystem::canonical(fake.root()).string() +
          " takes no new file and the file itself may not be written: " + std::strerror(EACCES));
  EXPECT_EQ(fake.readFile("S.CFG"), "old\r\n");
}

// Root's save does not follow another user's link: the message names the link and its owner.
TEST(TextFile, ARefusedLinkIsNamedWithItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  FakePlatform fake;
  fake.writeFile("ELSEWHERE", "precious\n");
  // The message shows the resolved folder, so the expected path is made canonical before the
  // link's name is added; resolving the whole path would lose the link.
  const std::filesystem::path link = std::filesystem::canonical(fake.root()) / "S.CFG";
  std::filesystem::create_symlink(fake.root() / "ELSEWHERE", link);
  // lchown changes the link itself; chown would follow it and give away ELSEWHERE instead.
  ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
  const WriteResult refused = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.dosError, 5);
  EXPECT_EQ(refused.message, "cannot write C:\\S.CFG: " + link.string() +
                                 " is a link of user 4321, which is not followed");
  EXPECT_EQ(fake.readFile("ELSEWHERE"), "precious\n");
}

// A line with no end refuses the file at once: a device is not read at all, a regular file
// no further than the longest line; a line of that length is still read whole.
TEST(TextFile, ALineWithNoEndRefusesTheFile) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    FakePlatform fake;
    endless.plant(fake.root() / "E.TXT");
    const bool device = std::string_view(endless.what).find("/dev/") != std::string_view::npos;
    for (const std::size_t lines : {0, 1, 14}) {
      try {
        ReadTextLines(fake.platform(), "C:\\E.TXT", lines);
        ADD_FAILURE() << "read";
      } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(
            std::string(failure.what()),
            device ? "cannot open C:\\E.TXT" : "line 1 of C:\\E.TXT is longer than 65536 bytes");
        EXPECT_EQ(failure.dosError(), device ? 5 : 30);
      }
    }
  }
  FakePlatform fake;
  const std::string longest(kLongestTextLine, 'x');
  fake.writeFile("L.TXT", "first\r\n" + longest + "\r\n" + longest + "y\r\n");
  EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\L.TXT", 2),
            (std::vector<std::string>{"first", longest}));
  try {
    ReadTextLines(fake.platform(), "C:\\L.TXT");
    ADD_FAILURE() << "read";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "line 3 of C:\\L.TXT is longer than 65536 bytes");
  }
}

TEST(TextFile, WhatIsNoFileCannotBeReadAndIsNamed) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "DIR.CFG");
  // A plain blocking open of a FIFO with no writer waits, so a reader that did not guard against
  // it would hang here rather than fail.
  ASSERT_EQ(::mkfifo((fake.root() / "FIFO.CFG").c_str(), 0600), 0);
  for (const char* name : {"C:\\DIR.CFG", "C:\\FIFO.CFG"}) {
    try {
      ReadTextLines(fake.platform(), name);
      ADD_FAILURE() << name << " was read";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.dosError(), 5);
      EXPECT_EQ(std::string(failure.what()), std::string("cannot open ") + name);
    }
  }
}

}  // namespace
}  // namespace bellwort
