#include "monitor/viewers/record_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/viewers/newest_first_blocks.h"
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

namespace bellwort {
namespace {

// The blocks of a search come newest first, each once, whichever thread read them, and a
// file cut short while they are read gives zeros for what it no longer holds, never an
// earlier read's bytes.
TEST(NewestFirstBlocks, EveryBlockOnceNewestFirst) {
  for (const std::int64_t records :
       {std::int64_t{0}, std::int64_t{5}, kPerBlock, kPerBlock + 1, 5 * kPerBlock + 17}) {
    testing::FakePlatform fake;
    fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
    NewestFirstBlocks blocks(fake.platform(), "LOG", 64);
    std::int64_t expectedLast = records;
    while (const RecordReader::Block* block = blocks.next()) {
      ASSERT_EQ(block->last, expectedLast) << records;
      for (std::int64_t n = block->first; n <= block->last; ++n) {
        const auto offset = static_cast<std::size_t>(n - block->first) * 64;
        ASSERT_EQ(block->bytes.substr(offset, 64), LogRecord(LogText(1, static_cast<int>(n))))
            << records << " records, record " << n;
      }
      expectedLast = block->first - 1;
    }
    EXPECT_EQ(expectedLast, 0) << records;
    EXPECT_EQ(blocks.next(), nullptr);
  }
}

TEST(NewestFirstBlocks, FileCutShortWhileRead) {
  testing::FakePlatform fake;
  const std::int64_t records = 4 * kPerBlock;
  const auto path = fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
  NewestFirstBlocks blocks(fake.platform(), "LOG", 64);
  ASSERT_EQ(blocks.next()->first, 3 * kPerBlock + 1);
  std::filesystem::resize_file(path, 64 * static_cast<std::uintmax_t>(kPerBlock));
  std::int64_t presentRecords = 0;
  while (const RecordReader::Block* block = blocks.next()) {
    presentRecords += static_cast<std::int64_t>(block->present) / 64;
    EXPECT_EQ(block->bytes.substr(block->present).find_first_not_of('\0'), std::string::npos);
  }
  // The block the second thread may have read before the cut is the only one that can still
  // show its records; the records the file holds now are always there.
  EXPECT_GE(presentRecords, kPerBlock);
  EXPECT_LE(presentRecords, 2 * kPerBlock);
}

}  // namespace
}  // namespace bellwort
