/*
 * Drives two families of DOS-style file calls against a FakePlatform whose root folder stands for
 * drive C:. DosOpen, FileSize and BlockRead report DOS codes raised by 256, while FileOpen,
 * FileRead and FileWrite report the plain codes and FileRead goes on from where the last read
 * ended. Both hand results back through reference arguments, so the tests preload those variables
 * with values a call must overwrite or leave alone. Each test makes its own platform, so no file
 * or printer state passes between them.
 */
#include "toolkit/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

TEST(DosOpen, ErrorsCarryTheDosCodePlus256) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "dir");
  ASSERT_EQ(::mkfifo((fake.root() / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    // 256 plus the DOS code: 258 is 2 (file not found), 259 is 3 (path not found), 261 is 5
    // (access denied) and 271 is 15 (invalid drive).
    int error;
  } cases[] = {{"C:\\DIR\\NONE.DAT", 258},
               {"C:\\FIFO", 261},  // refused at once, never waited for
               {"C:\\NODIR\\NONE.DAT", 259},
               {"Q:\\USERNET.DAT", 271},
               {"C:\\DIR", 261},
               {"", 258}};  // only the ending NUL: a name, but of no file
  for (const Case& c : cases) {
    int handle = -1;
    int error = 0;
    DosOpen(fake.platform(), 0, std::string(c.name) + '\0', access::kDenyNone, 0, handle, error);
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(DosOpen, SizeResetsThePositionAndBlockReadReadsShort) {
  FakePlatform fake;
  std::string content(5300, '\0');
  // The pattern repeats every 26 bytes, so a read that began at byte 10 instead of 0 would not
  // compare equal.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  fake.writeFile("USERNET.DAT", content);
  int handle = -1;
  int error = -1;
  DosOpen(fake.platform(), 0, "C:\\USERNET.DAT", 0x40, 0, handle, error);
  ASSERT_EQ(error, 0);
  std::string buffer(100, '\0');
  int count = 10;
  BlockRead(handle, 0, buffer.data(), count, error);  // moves the position on
  std::int64_t size = 0;
  FileSize(handle, size, error);
  EXPECT_EQ(size, 5300);
  std::string all(5300, '\0');
  count = 5300;
  BlockRead(handle, 0, all.data(), count, error);
  EXPECT_EQ(count, 5300);
  EXPECT_EQ(all, content);
  // count is the request on entry and the result on return. At offset 5240 of 5300 only 60 bytes
  // are left, and a short read is no error.
  count = 100;
  BlockRead(handle, 5240, buffer.data(), count, error);
  EXPECT_EQ(count, 60);
  EXPECT_EQ(error, 0);
  // A name without even a NUL is accepted once on this handle; repeated, it gives 262, which is
  // 256 plus 6, the DOS code for an invalid handle.
  DosOpen(fake.platform(), 0, "", 0, 0, handle, error);
  EXPECT_EQ(error, 0);
  DosOpen(fake.platform(), 0, "", 0, 0, handle, error);
  EXPECT_EQ(error, 262);
}

TEST(StreamGroup, ReadsInBuffersUntilTheEnd) {
  FakePlatform fake;
  fake.writeFile("LOG", std::string(600, 'z'));
  int handle = 0;
  int error = 0;
  // The name ends at its first NUL. If "junk" counted, LOG would not be found.
  FileOpen(fake.platform(), std::string("C:\\LOG") + '\0' + "junk", 0, sharing::kDenyWrite, handle,
           error);
  ASSERT_EQ(error, 0);
  std::string buffer(256, ' ');
  // 600 bytes are 256 + 256 + 88. The status turns to -1 with the first short read, not only with
  // the empty one after it.
  const int expected[][2] = {{256, 0}, {256, 0}, {88, -1}, {0, -1}};
  for (const auto& step : expected) {
    int got = 99;
    int status = 99;
    FileRead(fake.platform(), handle, buffer, got, status);
    EXPECT_EQ(got, step[0]);
    EXPECT_EQ(status, step[1]);
  }
  FileClose(fake.platform(), handle);
}

TEST(StreamGroup, ADirectoryIsAccessDenied) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "dir");
  // Preset to 9 to show that a failed open sets the handle to 0.
  int handle = 9;
  int error = 0;
  FileOpen(fake.platform(), "C:\\DIR", 0, 0, handle, error);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(handle, 0);
}

TEST(StreamGroup, EmptyNameAndEmptyBuffers) {
  FakePlatform fake;
  int handle = 5;
  int error = 0;
  FileOpen(fake.platform(), "", 0, 0, handle, error);
  EXPECT_EQ(error, 2);
  EXPECT_EQ(handle, 0);
  // An empty buffer asks for nothing: both calls return without touching the count or the status,
  // so the 7s stay.
  std::string empty;
  int got = 7;
  int status = 7;
  FileRead(fake.platform(), 0, empty, got, status);
  FileWrite(fake.platform(), 0, empty, got, status);
  EXPECT_EQ(got, 7);
  EXPECT_EQ(status, 7);
}

TEST(StreamGroup, PrinterHandleReachesThePrinterAndReportsPaperOut) {
  FakePlatform fake;
  int written = 0;
  int status = 0;
  FileWrite(fake.platform(), kPrinterHandle, "abc", written, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(written, 3);
  EXPECT_EQ(fake.printer.output, "abc");
  // The limit counts all bytes printed so far. "abc" has used up the 3, so "def" is refused with
  // 28, the DOS code for a printer out of paper.
  fake.printer.failAfter = 3;
  FileWrite(fake.platform(), kPrinterHandle, "def", written, status);
  EXPECT_EQ(status, 28);
}

TEST(PrinterReady, OnlyExactly0x90) {
  FakePlatform fake;
  // 0xB0 and 0x98 hold both bits of 0x90 and one more, so a test by mask would let them through;
  // the whole byte must be equal.
  const std::pair<std::uint8_t, int> cases[] = {
      {0x90, 1}, {0xB0, 0}, {0x10, 0}, {0x98, 0}, {0x08, 0}};
  for (auto [status, ready] : cases) {
    fake.printer.statusByte = status;
    EXPECT_EQ(PrinterReady(fake.platform(), 0), ready) << int(status);
  }
  fake.printer.statusByte = 0x90;
  EXPECT_EQ(PrinterReady(fake.platform(), 1), 0);
}

}  // namespace
}  // namespace bellwort
