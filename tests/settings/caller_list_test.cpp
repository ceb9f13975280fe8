/*
 * Creates, reads and writes the caller list through a FakePlatform and compares raw file bytes as
 * well as parsed names. Each case builds its own fake, so no file carries over to the next.
 * Reading throws on a missing or endless file, while creating and writing return a result whose ok
 * is checked.
 */
#include "settings/caller_list.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// An empty slot is a single dot; with CR LF each line takes three bytes.
TEST(CallerList, ANewListIsTenEmptySlotsOfThirtyBytes) {
  FakePlatform fake;
  ASSERT_TRUE(CreateCallerList(fake.platform(), "C:\\BELLWORT.CAL").ok);
  EXPECT_EQ(fake.readFile("BELLWORT.CAL"), ".\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n");
  const CallerList list = ReadCallerList(fake.platform(), "C:\\BELLWORT.CAL");
  EXPECT_TRUE(list.complete());
  for (const std::string& name : list.names) EXPECT_EQ(name, ".");
}

TEST(CallerList, ReadsTheFirstTenLinesAsStored) {
  struct Case {
    const char* name;
    std::string bytes;
    // Blank lines count, and so does a last line without an end; the count stops at ten. Slots
    // past the last line read stay empty, not a dot.
    std::size_t linesRead;
    std::string first, tenth;
  } cases[] = {
      {"twelve lines", "  a b \r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nten\r\n11\r\n12\r\n", 10,
       "  a b ", "ten"},
      {"bare line feeds and no last line end", "x\n2\n3\n4\n5\n6\n7\n8\n9\nlast", 10, "x", "last"},
      {"three lines", "a\r\n\r\nc\r\n", 3, "a", ""},
      {"empty", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.writeFile("LIST.CAL", c.bytes);
    const CallerList list = ReadCallerList(fake.platform(), "LIST.CAL");
    EXPECT_EQ(list.linesRead, c.linesRead);
    EXPECT_EQ(list.complete(), c.linesRead == 10);
    EXPECT_EQ(list.names[0], c.first);
    EXPECT_EQ(list.names[9], c.tenth);
  }
}

TEST(CallerList, WritesTenNamesByteForByte) {
  FakePlatform fake;
  fake.writeFile("LIST.CAL", "old\r\n");
  std::array<std::string, kCallerListNames> names;
  names.fill(".");
  // The third slot, whose spaces, comma and byte 8E must reach the file unchanged.
  names[2] = "\x8E mit Umlaut, and comma ";
  ASSERT_TRUE(WriteCallerList(fake.platform(), "LIST.CAL", names).ok);
  EXPECT_EQ(fake.readFile("LIST.CAL"),
            ".\r\n.\r\n\x8E mit Umlaut, and comma \r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n.\r\n");
}

TEST(CallerList, AMissingFileIsAFailure) {
  FakePlatform fake;
  EXPECT_THROW(ReadCallerList(fake.platform(), "C:\\NONE.CAL"), RuntimeFailure);
}

TEST(CallerList, ALineWithNoEndIsAFailure) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    FakePlatform fake;
    endless.plant(fake.root() / "BELLWORT.CAL");
    EXPECT_THROW(ReadCallerList(fake.platform(), "C:\\BELLWORT.CAL"), RuntimeFailure);
  }
}

}  // namespace
}  // namespace bellwort
