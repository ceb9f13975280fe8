#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testkit/fake_platform.h"
#include "toolkit/failure.h"
#include "toolkit/record_file.h"
#include "toolkit/text_file.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

TEST(RecordFile, CountsHalvesToEven) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {64 * 10 + 40, 11}, {64 * 10 + 32, 10}, {64 * 11 + 32, 12}, {0, 0}, {31, 0}, {33, 1}};
  for (auto [length, count] : cases) EXPECT_EQ(RecordCountFor(length, 64), count) << length;
}

TEST(RecordFile, CreatesMissingFilesAndReadsZerosPastTheEnd) {
  FakePlatform fake;
  {
    RecordFile file(fake.platform(), "C:\\NEW.DAT", 53);
    EXPECT_EQ(file.recordCount(), 0);
  }
  EXPECT_TRUE(fake.fileExists("NEW.DAT"));
  fake.writeFile("R.DAT",
                 "abcdefgh"
                 "ij");
  RecordFile file(fake.platform(), "c:\\r.dat", 4);
  EXPECT_EQ(file.recordCount(), 2);  // 2.5 rounds to 2
  EXPECT_EQ(file.read(2), "efgh");
  EXPECT_EQ(file.read(3), std::string("ij\0\0", 4));
  EXPECT_EQ(file.read(9), std::string(4, '\0'));
  EXPECT_EQ(file.readBlock(1, 2), "abcdefgh");
  EXPECT_EQ(file.readBlock(1, 0), "");
  EXPECT_EQ(file.readBlock(1, -1), "");
}

TEST(RecordFile, FailuresThrow) {
  FakePlatform fake;
  EXPECT_THROW(RecordFile(fake.platform(), "Q:\\X", 53), RuntimeFailure);
  try {
    RecordFile(fake.platform(), "C:\\NODIR\\X", 53);
    FAIL();
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.dosError(), 3);
  }
}

TEST(TextFile, ReadsCrLfAndBareLfAndAnUnendedLastLine) {
  FakePlatform fake;
  fake.writeFile("T.TXT", "one\r\ntwo\nthree\r\n\r\nlast");
  EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT"),
            (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_EQ(ReadTextLines(fake.platform(), "C:\\T.TXT", 2),
            (std::vector<std::string>{"one", "two"}));
  EXPECT_THROW(ReadTextLines(fake.platform(), "C:\\NONE.TXT"), RuntimeFailure);
}

TEST(TextFile, WritesWholeAndKeepsPermissions) {
  FakePlatform fake;
  const auto path = fake.writeFile("S.CFG", "old\r\n");
  ::chmod(path.c_str(), 0640);
  const WriteResult result = WriteTextLines(fake.platform(), "C:\\S.CFG", {"a", "", "b "});
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(fake.readFile("S.CFG"), "a\r\n\r\nb \r\n");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(TextFile, ALinkedFileIsWrittenWhereTheLinkPoints) {
  FakePlatform fake;
  fake.writeFile("real/S.CFG", "old\r\n");
  std::filesystem::create_symlink(fake.root() / "real" / "S.CFG", fake.root() / "S.CFG");
  ASSERT_TRUE(WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"}).ok);
  EXPECT_TRUE(std::filesystem::is_symlink(fake.root() / "S.CFG"));
  EXPECT_EQ(fake.readFile("real/S.CFG"), "new\r\n");
}

TEST(TextFile, AReadOnlyFileIsNotReplaced) {
  FakePlatform fake;
  const auto path = fake.writeFile("S.CFG", "old\r\n");
  ::chmod(path.c_str(), 0444);
  const WriteResult result = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.dosError, 5);
  EXPECT_EQ(fake.readFile("S.CFG"), "old\r\n");
}

TEST(TextFile, AFailedWriteLeavesTheOldFile) {
  FakePlatform fake;
  fake.writeFile("S.CFG", "old\r\n");
  // A directory in the temporary file's place makes the write fail, even for root.
  std::filesystem::create_directory(fake.root() / "S.CFG.bw-new");
  fake.writeFile("S.CFG.bw-new/blocker", "");
  const WriteResult result = WriteTextLines(fake.platform(), "C:\\S.CFG", {"new"});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
  EXPECT_EQ(fake.readFile("S.CFG"), "old\r\n");
}

}  // namespace
}  // namespace bellwort
