/*
 * Runs ReadFully and WriteFully on real descriptors and checks the Transfer each returns: the
 * bytes moved, and the errno of a failed call or 0. Pipes carry the good cases, with the test
 * itself at both ends, so the write end must be closed before a read that asks for more than was
 * sent. A descriptor opened for the wrong direction and one of -1 give the failures.
 */
#include "platform/files/posix_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace bellwort {
namespace {

// A pipe whose two ends close with the test.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(ends), 0); }
  ~Pipe() {
    for (int fd : ends) {
      if (fd >= 0) ::close(fd);
    }
  }
  void closeWriter() {
    ::close(ends[1]);
    // Marks the end as closed, so the destructor does not close a number that may by then belong
    // to another file.
    ends[1] = -1;
  }
};

TEST(ReadFully, GathersShortReadsUntilTheBufferIsFullOrTheFileEnds) {
  struct Case {
    const char* name;
    std::string sent;
    std::size_t asked;
    std::size_t done;
  } cases[] = {
      {"more than asked", "abcdefgh", 5, 5},
      {"exactly as asked", "abcde", 5, 5},
      {"the file ends first", "abc", 5, 3},
      {"an empty file", "", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    // Byte by byte, so that one read(2) cannot take it all.
    for (char byte : c.sent) ASSERT_EQ(::write(pipe.ends[1], &byte, 1), 1);
    // With the writer still open, asking for 5 bytes after 3 were sent would wait forever instead
    // of ending at 3.
    pipe.closeWriter();
    std::string buffer(c.asked, '-');
    const Transfer transfer = ReadFully(pipe.ends[0], buffer.data(), buffer.size());
    EXPECT_EQ(transfer.done, c.done);
    EXPECT_EQ(transfer.error, 0);
    EXPECT_EQ(buffer.substr(0, c.done), c.sent.substr(0, c.done));
  }
}

TEST(WriteFully, SendsTheWholeBufferAndReportsAFailedCall) {
  Pipe pipe;
  const std::string text(3000, 'x');
  const Transfer sent = WriteFully(pipe.ends[1], text.data(), text.size());
  EXPECT_EQ(sent.done, text.size());
  EXPECT_EQ(sent.error, 0);
  pipe.closeWriter();
  std::string back(4000, '-');
  EXPECT_EQ(ReadFully(pipe.ends[0], back.data(), back.size()).done, text.size());

  const int readOnly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  const Transfer refused = WriteFully(readOnly, text.data(), text.size());
  EXPECT_EQ(refused.done, 0u);
  EXPECT_EQ(refused.error, EBADF);
  ::close(readOnly);
  char byte = 0;
  EXPECT_EQ(ReadFully(-1, &byte, 1).error, EBADF);
}

}  // namespace
}  // namespace bellwort
