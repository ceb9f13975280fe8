#include "monitor/viewers/record_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/fake_platform.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::LogOf;
using testing::LogRecord;
using testing::LogText;

constexpr std::int64_t kPerBlock = RecordReader::kBlockBytes / 64;

TEST(RecordReader, ReadsWholeBlocksNewestFirst) {
  testing::FakePlatform fake;
  const std::int64_t records = kPerBlock + 100;
  fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
  RecordReader reader(fake.platform(), "LOG", 64);
  EXPECT_EQ(reader.count(), records);

  const RecordReader::Block& newest = reader.blockEndingAt(records);
  EXPECT_EQ(newest.first, 101);
  EXPECT_EQ(newest.last, records);
  EXPECT_EQ(newest.present, RecordReader::kBlockBytes);
  EXPECT_EQ(newest.bytes.substr(0, 64), LogRecord(LogText(1, 101)));

  // The oldest records make a short block of their own.
  const RecordReader::Block& oldest = reader.blockEndingAt(100);
  EXPECT_EQ(oldest.first, 1);
  EXPECT_EQ(oldest.last, 100);
  EXPECT_EQ(oldest.bytes.size(), 6400u);

  // Records of the block come from that one read: a change on disk is not seen until the
  // reader forgets what it read.
  fake.writeFile("LOG", std::string(static_cast<std::size_t>(records) * 64, 'x'));
  EXPECT_EQ(reader.record(50), LogRecord(LogText(1, 50)));
  reader.forget();
  EXPECT_EQ(reader.record(50), std::string(64, 'x'));
  EXPECT_EQ(reader.blockEndingAt(50).first, 1);
  EXPECT_EQ(reader.blockEndingAt(50).last, 50);
}

TEST(RecordReader, FileCutShortOrGrown) {
  struct Case {
    const char* name;
    std::uintmax_t newLength;
    std::int64_t record;
    std::optional<std::string> expected;
  } cases[] = {
      {"record wholly gone", 640, 11, std::nullopt},
      {"record partly gone", 660, 11,
       LogRecord(LogText(1, 11)).substr(0, 20) + std::string(44, '\0')},
      {"record still there", 660, 10, LogRecord(LogText(1, 10))},
      {"file emptied", 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform fake;
    const auto path = fake.writeFile("LOG", LogOf(1, 20));
    RecordReader reader(fake.platform(), "LOG", 64);
    std::filesystem::resize_file(path, c.newLength);
    EXPECT_EQ(reader.record(c.record), c.expected);
    EXPECT_EQ(reader.count(), 20);
  }
  testing::FakePlatform fake;
  fake.writeFile("LOG", LogOf(1, 3));
  RecordReader reader(fake.platform(), "LOG", 64);
  fake.writeFile("LOG", LogOf(1, 30));
  EXPECT_EQ(reader.count(), 3);  // taken at the opening
  EXPECT_EQ(reader.record(3), LogRecord(LogText(1, 3)));
}

}  // namespace
}  // namespace bellwort
