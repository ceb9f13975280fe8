// The one open of every data file: what it takes, what it refuses, and that it never waits.
#include "platform/files/file_calls.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>

#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

// Each case pairs a path and open flags with the errno expected, and 0 stands for an open that
// must succeed.
TEST(OpenDataFile, TakesFilesAndCharacterDevicesOnlyAndNeverWaits) {
  testing::FakePlatform fake;
  const std::filesystem::path root = fake.root();
  fake.writeFile("FILE", "x");
  std::filesystem::create_directory(root / "DIR");
  ASSERT_EQ(::mkfifo((root / "FIFO").c_str(), 0600), 0);
  const UniqueFd socketFd(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (root / "SOCK").string();
  // The address starts zeroed and the copy stops one byte short of the array, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socketFd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string path;
    int flags;
    int error;  // 0 when it opens
  } cases[] = {
      {(root / "FILE").string(), O_RDONLY, 0},
      {(root / "FILE").string(), O_RDWR, 0},
      {"/dev/null", O_WRONLY, 0},
      {(root / "DIR").string(), O_RDONLY, EISDIR},
      {(root / "FIFO").string(), O_RDONLY, EACCES},  // would wait for a writer
      {(root / "FIFO").string(), O_WRONLY, EACCES},  // would wait for a reader
      {socketPath, O_RDONLY, EACCES},
      {(root / "NONE").string(), O_RDONLY, ENOENT},
  };
  const FileCalls calls;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " flags " + std::to_string(c.flags));
    // Cleared so that the errno of an earlier case cannot pass for this one's.
    errno = 0;
    // Nobody holds the other end of the FIFO, so an open that waited would hang the test here
    // rather than fail it.
    const UniqueFd fd = OpenDataFile(calls, c.path, c.flags);
    EXPECT_EQ(fd.valid(), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(errno, c.error);
      continue;
    }
    // However the open avoids waiting, the caller must get a descriptor whose later reads and
    // writes block as usual.
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
  }
}

}  // namespace
}  // namespace bellwort
