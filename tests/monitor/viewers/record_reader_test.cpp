#include "monitor/viewers/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "monitor/viewers/newest_first_blocks.h"
#include "platform/runtime_failure.h"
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

// The records of a block whose bytes are those the generated log holds there: a scan that
// finds every record tells the block was scanned whole, on its own bytes.
std::vector<std::size_t> RecordsAsWritten(const RecordReader::Block& block) {
  std::vector<std::size_t> records;
  for (std::int64_t n = block.first; n <= block.last; ++n) {
    const auto index = static_cast<std::size_t>(n - block.first);
    if (block.bytes.substr(index * 64, 64) == LogRecord(LogText(1, static_cast<int>(n)))) {
      records.push_back(index);
    }
  }
  return records;
}

// The blocks of a search come newest first, each once and scanned whole, however many
// threads read them.
TEST(NewestFirstBlocks, EveryBlockOnceNewestFirst) {
  for (const unsigned readers : {0u, 1u, 2u, 4u}) {
    for (const std::int64_t records :
         {std::int64_t{0}, std::int64_t{5}, kPerBlock, kPerBlock + 1, 11 * kPerBlock + 17}) {
      SCOPED_TRACE(std::to_string(records) + " records, " + std::to_string(readers) + " readers");
      testing::FakePlatform fake;
      fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
      NewestFirstBlocks blocks(fake.platform(), "LOG", 64, RecordsAsWritten, readers);
      const auto blockCount = static_cast<unsigned>((records + kPerBlock - 1) / kPerBlock);
      EXPECT_EQ(blocks.readers(), blockCount > 1 ? std::min(readers, blockCount) : 0u);
      std::int64_t expectedLast = records;
      while (const NewestFirstBlocks::Scanned* scanned = blocks.next()) {
        const RecordReader::Block& block = *scanned->block;
        ASSERT_EQ(block.last, expectedLast);
        ASSERT_EQ(scanned->matches.size(), static_cast<std::size_t>(block.last - block.first + 1));
        expectedLast = block.first - 1;
      }
      EXPECT_EQ(expectedLast, 0);
      EXPECT_EQ(blocks.next(), nullptr);
    }
  }
}

// A block that cannot be read or scanned throws where it stands among the blocks: every newer
// one comes first, though a thread may have met the failure long before.
TEST(NewestFirstBlocks, FailureComesInItsPlace) {
  testing::FakePlatform fake;
  fake.writeFile("LOG", LogOf(1, static_cast<int>(9 * kPerBlock)));
  NewestFirstBlocks blocks(
      fake.platform(), "LOG", 64,
      [](const RecordReader::Block& block) -> std::vector<std::size_t> {
        if (block.last == 3 * kPerBlock) throw RuntimeFailure(30, "cannot read file");
        return {};
      },
      4);
  for (int k = 0; k < 6; ++k) ASSERT_NE(blocks.next(), nullptr) << k;
  EXPECT_THROW(blocks.next(), RuntimeFailure);
}

// The threads stay at most two blocks each ahead of the one shown: a search that waits on a
// full screen does not read on through the file.
TEST(NewestFirstBlocks, ReadsOnlyAFewBlocksAhead) {
  testing::FakePlatform fake;
  fake.writeFile("LOG", LogOf(1, static_cast<int>(20 * kPerBlock)));
  std::atomic<int> scans = 0;
  NewestFirstBlocks blocks(
      fake.platform(), "LOG", 64,
      [&](const RecordReader::Block&) {
        ++scans;
        return std::vector<std::size_t>{};
      },
      2);
  ASSERT_NE(blocks.next(), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(scans.load(), 4);
  int shown = 1;
  while (blocks.next() != nullptr) ++shown;
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(scans.load(), 20);
}

// A file cut short while it is read gives zeros for what it no longer holds, never an earlier
// read's bytes.
TEST(NewestFirstBlocks, FileCutShortWhileRead) {
  testing::FakePlatform fake;
  const std::int64_t records = 4 * kPerBlock;
  const auto path = fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
  NewestFirstBlocks blocks(fake.platform(), "LOG", 64, RecordsAsWritten, 4);
  ASSERT_EQ(blocks.next()->block->first, 3 * kPerBlock + 1);
  std::filesystem::resize_file(path, 64 * static_cast<std::uintmax_t>(kPerBlock));
  std::int64_t presentRecords = 0;
  while (const NewestFirstBlocks::Scanned* scanned = blocks.next()) {
    const RecordReader::Block& block = *scanned->block;
    presentRecords += static_cast<std::int64_t>(block.present) / 64;
    EXPECT_EQ(block.bytes.substr(block.present).find_first_not_of('\0'), std::string::npos);
    EXPECT_EQ(scanned->matches.size(), block.present / 64);
  }
  // The blocks the threads may have read before the cut are the only ones that can still
  // show their records; the records the file holds now are always there.
  EXPECT_GE(presentRecords, kPerBlock);
  EXPECT_LE(presentRecords, 3 * kPerBlock);
}

}  // namespace
}  // namespace bellwort
