#include "monitor/viewers/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "monitor/viewers/newest_first_blocks.h"
#include "platform/services/runtime_failure.h"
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
// picks every record tells the block was read whole, and picks are copied whole.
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

std::vector<std::size_t> NoRecords(const RecordReader::Block&) {
  return {};
}

// The blocks of a search come newest first, each once with its picks, however many threads
// read them and however far ahead of the shown block they may go.
TEST(NewestFirstBlocks, EveryBlockOnceNewestFirst) {
  const NewestFirstBlocks::Bounds bounds[] = {NewestFirstBlocks::kBounds, {1, 1}, {3, 64}};
  for (const unsigned readers : {0u, 1u, 2u, 4u}) {
    for (const NewestFirstBlocks::Bounds& bound : bounds) {
      for (const std::int64_t records :
           {std::int64_t{0}, std::int64_t{5}, kPerBlock, kPerBlock + 1, 11 * kPerBlock + 17}) {
        SCOPED_TRACE(std::to_string(records) + " records, " + std::to_string(readers) +
                     " readers, " + std::to_string(bound.blocksAhead) + " blocks ahead");
        testing::FakePlatform fake;
        fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
        NewestFirstBlocks blocks(fake.platform(), "LOG", 64, RecordsAsWritten, readers, bound);
        const auto blockCount = static_cast<unsigned>((records + kPerBlock - 1) / kPerBlock);
        EXPECT_EQ(blocks.readers(), blockCount > 1 ? std::min(readers, blockCount) : 0u);
        std::int64_t expectedLast = records;
        while (const NewestFirstBlocks::Picked* picked = blocks.next()) {
          ASSERT_EQ(picked->last, expectedLast);
          ASSERT_EQ(picked->first, std::max<std::int64_t>(1, expectedLast - kPerBlock + 1));
          std::string written;
          for (std::int64_t n = picked->first; n <= picked->last; ++n) {
            written += LogRecord(LogText(1, static_cast<int>(n)));
          }
          ASSERT_EQ(picked->records, written);
          expectedLast = picked->first - 1;
        }
        EXPECT_EQ(expectedLast, 0);
        EXPECT_EQ(blocks.next(), nullptr);
      }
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

// The threads stop some blocks ahead of the one shown, or once their picks come to the bytes
// they may hold: a search that waits on a full screen neither reads on through the file nor
// piles up its matches.
TEST(NewestFirstBlocks, ReadsOnlySoFarAhead) {
  struct Case {
    const char* name;
    NewestFirstBlocks::Scan scan;
    NewestFirstBlocks::Bounds bounds;
    int mostScanned;  // while the first block is shown
  } cases[] = {
      // Block 0 is shown, blocks 1 to 5 picked.
      {"blocks ahead", NoRecords, {6, std::size_t{1} << 30}, 6},
      // Blocks 0 and 1 hold 2 × 256 KB of picks; the two threads may each have taken on one
      // more before the second came in.
      {"bytes held", RecordsAsWritten, {256, 2 * RecordReader::kBlockBytes}, 4},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform fake;
    fake.writeFile("LOG", LogOf(1, static_cast<int>(20 * kPerBlock)));
    std::atomic<int> scans = 0;
    NewestFirstBlocks blocks(
        fake.platform(), "LOG", 64,
        [&](const RecordReader::Block& block) {
          ++scans;
          return c.scan(block);
        },
        2, c.bounds);
    ASSERT_NE(blocks.next(), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(scans.load(), c.mostScanned);
    int shown = 1;
    while (blocks.next() != nullptr) ++shown;
    EXPECT_EQ(shown, 20);
    EXPECT_EQ(scans.load(), 20);
  }
}

// A file cut short while it is read gives zeros for what it no longer holds, never an earlier
// read's bytes.
TEST(NewestFirstBlocks, FileCutShortWhileRead) {
  testing::FakePlatform fake;
  const std::int64_t records = 4 * kPerBlock;
  const auto path = fake.writeFile("LOG", LogOf(1, static_cast<int>(records)));
  NewestFirstBlocks blocks(
      fake.platform(), "LOG", 64,
      [](const RecordReader::Block& block) {
        EXPECT_EQ(block.bytes.substr(block.present).find_first_not_of('\0'), std::string::npos);
        return RecordsAsWritten(block);
      },
      4);
  ASSERT_EQ(blocks.next()->first, 3 * kPerBlock + 1);
  std::filesystem::resize_file(path, 64 * static_cast<std::uintmax_t>(kPerBlock));
  std::size_t picked = 0;
  while (const NewestFirstBlocks::Picked* block = blocks.next()) picked += block->records.size();
  // The blocks the threads may have read before the cut are the only ones that can still
  // show their records; the records the file holds now are always there.
  EXPECT_GE(picked / 64, kPerBlock);
  EXPECT_LE(picked / 64, 3 * kPerBlock);
}

}  // namespace
}  // namespace bellwort
