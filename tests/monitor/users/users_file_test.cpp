// The users file's record count and records, and the name lookup through the PCBNDX files.
#include "monitor/users/users_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/users/user_fixture.h"
#include "testkit/fake_platform.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::IndexRecord;

Configuration BoardConfiguration() {
  Configuration config;
  config.line(config_line::kIndexDirectory) = "C:\\PCB\\MAIN\\";
  config.line(config_line::kUsersFile) = "C:\\PCB\\MAIN\\USERS";
  return config;
}

// Building from begin and end keeps zero bytes, so EXPECT_EQ compares whole records and not just
// the text before the first zero.
std::string BytesOf(const UserRecord& record) {
  return std::string(record.bytes().begin(), record.bytes().end());
}

// A half goes to the even neighbour: 200 / 400 = 0.5 gives 0, 600 / 400 = 1.5 gives 2, and 1000 /
// 400 = 2.5 also gives 2. At 13107000 bytes the quotient 32767.5 becomes 32768. The count stops at
// 65,535, so longer files do not wrap round to 0.
TEST(CountUserRecords, LengthDividedBy400HalvesToEven) {
  const struct {
    std::uintmax_t length;
    int count;
  } cases[] = {
      {0, 0},
      {200, 0},
      {399, 1},
      {400, 1},
      {600, 2},
      {1000, 2},
      {1400, 4},
      {std::uintmax_t{120} * 400, 120},
      {13106800, 32767},
      // Past the signed 16-bit range: the index's unsigned record numbers reach 65,535.
      {13107000, 32768},
      {std::uintmax_t{40000} * 400, 40000},
      {std::uintmax_t{65535} * 400, 65535},
      {std::uintmax_t{65536} * 400, 65535},
      {std::uintmax_t{100000} * 400, 65535},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    const auto path = fake.writeFile("PCB/MAIN/USERS", "");
    // Only the length matters. Growing the empty file avoids building a string of 40,000,000 bytes
    // for the last case.
    std::filesystem::resize_file(path, c.length);
    const UsersFile users(fake.platform(), "C:\\PCB\\MAIN\\USERS");
    EXPECT_EQ(CountUserRecords(users), c.count) << c.length;
  }
}

TEST(CountUserRecords, MissingFileCountsNoRecordsAndIsNotMade) {
  FakePlatform fake;
  std::filesystem::create_directories(fake.root() / "PCB/MAIN");
  {
    // The inner block ends the life of users before the directory is inspected, so a file made
    // while opening, reading or closing would be noticed.
    const UsersFile users(fake.platform(), "C:\\PCB\\MAIN\\USERS");
    EXPECT_EQ(CountUserRecords(users), 0);
    EXPECT_EQ(BytesOf(ReadUserRecord(users, 1)), BytesOf(UserRecord::Blank()));
  }
  EXPECT_FALSE(fake.fileExists("PCB/MAIN/USERS"));
  EXPECT_TRUE(std::filesystem::is_empty(fake.root() / "PCB/MAIN"));
}

// A missing file counts as empty, but when its directory is missing too the constructor throws
// with DOS error 3, path not found.
TEST(UsersFile, DirectoryThatDoesNotExistIsARuntimeFailure) {
  FakePlatform fake;
  try {
    const UsersFile users(fake.platform(), "C:\\NOWHERE\\USERS");
    FAIL() << "opened";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.dosError(), 3);
  }
}

TEST(ReadUserRecord, RecordsInsideAndBeyondTheCount) {
  // Record k holds the letter 'A' + k - 1 in every byte; 1400 bytes make four records, the
  // last one half stored; 1000 bytes make two, and the half record after them is not shown.
  std::string four;
  for (char c : {'A', 'B', 'C'}) four += std::string(400, c);
  four += std::string(200, 'D');
  // These 1000 bytes are A, B and half of C. 2.5 rounds to the even 2, so the half of C is left
  // out, whereas 3.5 rounds to 4 and brings in the half record of D.
  std::string two = four.substr(0, 1000);
  const std::string blank = BytesOf(UserRecord::Blank());
  const struct {
    const std::string* file;
    int n;
    std::string bytes;
  } cases[] = {
      {&four, 1, std::string(400, 'A')},
      {&four, 3, std::string(400, 'C')},
      {&four, 4, std::string(200, 'D') + std::string(200, '\0')},
      {&four, 5, blank},
      {&four, 32767, blank},
      {&four, 0, blank},
      {&four, -2, blank},
      {&two, 2, std::string(400, 'B')},
      {&two, 3, blank},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.writeFile("PCB/MAIN/USERS", *c.file);
    const UsersFile users(fake.platform(), "C:\\PCB\\MAIN\\USERS");
    const UserRecord record = ReadUserRecord(users, c.n);
    EXPECT_EQ(BytesOf(record), c.bytes) << c.file->size() << " bytes, record " << c.n;
  }
}

// The first character is raised to a capital and then held between A and Z: "[" is 0x5B, just past
// "Z", and goes to Z, while "/" is 0x2F and goes to A. Bytes from 0x80 up have to compare as
// unsigned, or 0x81 would count as negative and land in A. That literal is split because its hex
// escape would otherwise take in the following "be".
TEST(IndexFileName, DirectoryPrefixAndFirstCharacterInCapitals) {
  const struct {
    // The explicit length carries the name that begins with a zero byte; a plain literal would
    // turn it into the empty name, which expects another result.
    std::string name;
    std::string file;
  } cases[] = {
      {"SMITH JOHN", "C:\\PCB\\MAIN\\PCBNDX.S"},
      {"smith", "C:\\PCB\\MAIN\\PCBNDX.S"},
      {"zoe", "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"a", "C:\\PCB\\MAIN\\PCBNDX.A"},
      // PCBoard's 26 files: before "A" is PCBNDX.A, after "Z" PCBNDX.Z.
      {"1ST USER", "C:\\PCB\\MAIN\\PCBNDX.A"},
      {"@HOME", "C:\\PCB\\MAIN\\PCBNDX.A"},
      {" BLANK", "C:\\PCB\\MAIN\\PCBNDX.A"},
      {"[X", "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"~X", "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"\x81"
       "ber",
       "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"\xFF", "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"", ""},
      // Whatever the first character, the name stays in the index directory.
      {"/etc/passwd", "C:\\PCB\\MAIN\\PCBNDX.A"},
      {"\\..\\X", "C:\\PCB\\MAIN\\PCBNDX.Z"},
      {"?OHN", "C:\\PCB\\MAIN\\PCBNDX.A"},
      {std::string("\0JOHN", 5), "C:\\PCB\\MAIN\\PCBNDX.A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IndexFileName("C:\\PCB\\MAIN\\", c.name), c.file) << c.name;
  }
}

class LookUpUserTest : public ::testing::Test {
 protected:
  // The entries are not sorted, ZERO standing before HIGH, so results depend on file order. Record
  // 17 has two leading blanks yet must be found as "john smith", so those blanks take no part in
  // the comparison.
  void SetUp() override {
    fake.writeFile("PCB/MAIN/PCBNDX.J",
                   IndexRecord(3, "JANE DOE") + IndexRecord(17, "  JOHN SMITH") +
                       IndexRecord(21, "JOHN SMITHERS") + IndexRecord(0, "JOHN ZERO") +
                       IndexRecord(65534, "JOHN HIGH") + IndexRecord(9, "JOSE") +
                       IndexRecord(32767, "JOSEPHINE") + IndexRecord(40000, "JULIAN"));
  }
  // No value means that no entry matched. 0 is not a miss: it is the number stored with JOHN ZERO
  // and also the answer for an empty name.
  std::optional<std::uint16_t> lookUp(std::string_view name) {
    return LookUpUser(fake.platform(), config, name);
  }
  FakePlatform fake;
  Configuration config = BoardConfiguration();
};

// The name must be a prefix of the entry, not the reverse: "JOHN SMITHERS" passes over 17 and
// reaches 21. "JOHN" fits several entries and takes 17 as the first of them, and "JOSE" takes 9
// before it gets to JOSEPHINE.
TEST_F(LookUpUserTest, FirstPrefixMatchInFileOrder) {
  const struct {
    std::string name;
    std::optional<std::uint16_t> record;
  } cases[] = {
      {"john smith", 17},
      {"JOHN", 17},
      {"J?HN", 17},
      {"JANE", 3},
      {"JOHN SMITHERS", 21},
      {"JOHN SMITHERS            TAIL", 21},  // characters past the 25th take no part
      {"JOHN Z", 0},
      {"JOHN H", 65534},  // unsigned words: past 32,767 as PCBoard writes them
      {"JOSEPH", 32767},
      {"JULIAN", 40000},
      {"JOSE", 9},
      {"JACK", std::nullopt},
      {"JOHN SMITHX", std::nullopt},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lookUp(c.name), c.record) << c.name;
}

TEST_F(LookUpUserTest, MissingIndexFileFindsNothingAndIsNotMade) {
  EXPECT_EQ(lookUp("KAREN"), std::nullopt);
  EXPECT_EQ(lookUp("1ST CALLER"), std::nullopt);
  EXPECT_FALSE(fake.fileExists("PCB/MAIN/PCBNDX.K"));
  EXPECT_FALSE(fake.fileExists("PCB/MAIN/PCBNDX.A"));
  EXPECT_FALSE(fake.fileExists("PCB/MAIN/PCBNDX.1"));
}

// An empty name has no first character to choose a file by, so the answer 0 has to come before
// anything is opened.
TEST_F(LookUpUserTest, EmptyNameOpensNoFile) {
  EXPECT_EQ(lookUp(""), 0);
  EXPECT_FALSE(fake.fileExists("PCB/MAIN/PCBNDX."));
}

TEST_F(LookUpUserTest, NamesThatWouldLeaveTheIndexDirectory) {
  // The bare "PCBNDX." is the file a name cut short at a zero byte would reach; a separator
  // after the point would reach into or past the index directory. Such names go to PCBNDX.A
  // or PCBNDX.Z, which this board does not have.
  fake.writeFile("PCB/MAIN/PCBNDX.", IndexRecord(17, "JOHN"));
  // Counts everything in the directory, so a stray file is noticed whatever its name. The
  // default-constructed iterator marks the end of the range.
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(fake.root() / "PCB/MAIN"),
                         std::filesystem::directory_iterator());
  };
  const auto before = entries();
  const std::string names[] = {std::string("\0JOHN", 5), "/JOHN", "\\JOHN", "/", "\\",
                               "/../../etc/passwd"};
  for (const std::string& name : names) {
    EXPECT_EQ(lookUp(name), std::nullopt) << name;
  }
  EXPECT_EQ(entries(), before);
}

// The first character only chooses the file; the name must still match an entry there. "2ND USER"
// searches PCBNDX.A and "{X" searches PCBNDX.Z, and both find nothing.
TEST_F(LookUpUserTest, NamesOutsideAToZAreLookedUpInPcbndxAOrZ) {
  fake.writeFile("PCB/MAIN/PCBNDX.A", IndexRecord(7, "1ST USER") + IndexRecord(8, "!BANG") +
                                          IndexRecord(10, "@HOME") + IndexRecord(11, "ALICE"));
  fake.writeFile("PCB/MAIN/PCBNDX.Z", IndexRecord(20, "[BRACKET") +
                                          IndexRecord(21,
                                                      "\x81"
                                                      "BER") +
                                          IndexRecord(22, "~TILDE") + IndexRecord(23, "ZOE"));
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(fake.root() / "PCB/MAIN"),
                         std::filesystem::directory_iterator());
  };
  const auto before = entries();
  const struct {
    std::string name;
    std::optional<std::uint16_t> record;
  } cases[] = {
      {"1ST USER", 7},
      {"1st", 7},
      {"!BANG", 8},
      {"@HOME", 10},
      {"ALICE", 11},
      {"?LICE", 11},  // a wildcard sorts before "A"
      {"[BRACKET", 20},
      {"\x81"
       "BER",
       21},
      {"~TILDE", 22},
      {"zoe", 23},
      {"2ND USER", std::nullopt},
      {"{X", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lookUp(c.name), c.record) << c.name;
  EXPECT_EQ(entries(), before);
}

TEST_F(LookUpUserTest, PartialLastRecordCountsOnlyFromHalfOn) {
  // 2 records and 13 bytes: 2.48 records, so 2; with 14 bytes 2.52, so 3 and the third is read
  // with its missing bytes as zeros.
  const std::string two = IndexRecord(1, "KAY") + IndexRecord(2, "KIM");
  // A record is 27 bytes: 13 / 27 = 0.48 rounds down and 14 / 27 = 0.52 rounds up. The 14 bytes
  // must hold the record number and all of KURT for the lookup to return 5.
  fake.writeFile("PCB/MAIN/PCBNDX.K", two + IndexRecord(5, "KURT").substr(0, 13));
  EXPECT_EQ(lookUp("KURT"), std::nullopt);
  fake.writeFile("PCB/MAIN/PCBNDX.K", two + IndexRecord(5, "KURT").substr(0, 14));
  EXPECT_EQ(lookUp("KURT"), 5);
}

// A missing index file is a plain miss, but a missing index directory throws, so a wrong
// configuration does not pass for an unknown user.
TEST_F(LookUpUserTest, IndexDirectoryThatDoesNotExistIsARuntimeFailure) {
  config.line(config_line::kIndexDirectory) = "C:\\NOWHERE\\";
  try {
    lookUp("JOHN");
    FAIL() << "looked up";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.dosError(), 3);
  }
}

TEST_F(LookUpUserTest, FindsTheLastOfManyEntries) {
  std::string index;
  // Number and name agree, so the result tells which entry matched. A four-digit search cannot
  // stop early, as no other name begins with it, and "MANY 5001" has to read to the end.
  for (int i = 1; i <= 5000; ++i) index += IndexRecord(i, "MANY " + std::to_string(i));
  fake.writeFile("PCB/MAIN/PCBNDX.M", index);
  EXPECT_EQ(lookUp("MANY 5000"), 5000);
  EXPECT_EQ(lookUp("MANY 2049"), 2049);  // first record of the second transfer
  EXPECT_EQ(lookUp("MANY 5001"), std::nullopt);
}

}  // namespace
}  // namespace bellwort
