// The user record's fields and display forms, over records built byte by byte here (not
// through the record's own layout), and the MBF conversion against a separate one.
#include "monitor/users/user_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "monitor/users/user_fixture.h"

namespace bellwort {
namespace {

using testing::Padded;
using testing::Put;

// Takes ints so that zero bytes and values above 0x7F can be listed plainly; a string literal
// handed over as a C string would end at its first zero.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A record as the board writes it: every byte set, including those the monitor skips.
std::string FixtureBytes() {
  // The filler stays visible in bytes 192 to 207 and 225 to 397, which no Put below covers. A
  // field read from a wrong offset there gives 0xEE bytes instead of a harmless zero or blank.
  std::string r(400, '\xEE');
  Put(r, 0, Padded("JOHN SMITH", 25));
  Put(r, 25, Padded("TUCSON, AZ", 24));
  Put(r, 49, Padded("SECRET", 12));
  Put(r, 61, "602-555-1212 ");
  Put(r, 74, "602-555-3434 ");
  Put(r, 87, "910412");
  Put(r, 93, "13:45");
  Put(r, 98, "Y");
  Put(r, 99, "Z");
  // A letter unlike its neighbours: if the protocol were read one byte too far, it would show Q
  // instead of Z.
  Put(r, 100, "Q");
  Put(r, 101, "901231");
  // 255 and, in the next line, 65535 have all their bits set, so reading either as a signed number
  // would give -1.
  Put(r, 107, Bytes({255}));
  Put(r, 108, Bytes({0xFF, 0xFF}));
  Put(r, 110, Bytes({23}));
  // Words are stored low byte first: 0x39, 0x30 is 0x3039, which is 12345. The next line's 0x8000
  // is 32768, the first value a signed word would turn negative.
  Put(r, 111, Bytes({0x39, 0x30}));
  Put(r, 113, Bytes({0x00, 0x80}));
  Put(r, 115, Bytes({0, 0, 0, 0, 0, 0, 0, 0x81}));
  Put(r, 123, Padded("FIRST COMMENT", 30));
  // Fills its 30 bytes without padding, so a field read one byte short or long changes the text.
  Put(r, 153, "SECOND COMMENT FILLS ALL 30 CH");
  Put(r, 183, Bytes({0xFF, 0x7F}));
  Put(r, 185, "000000");
  Put(r, 191, Bytes({10}));
  // The last byte is the exponent, 0x95 or 149, less 129 gives 2 to the 20th. The bytes before it,
  // with the implied leading bit put in place of the sign bit, form 0x96B438, or 9876536. As a
  // fraction of 2 to the 23rd, times 2 to the 20th, that is 9876536 / 8 = 1234567.
  Put(r, 208, Bytes({0x00, 0x00, 0x00, 0x00, 0x38, 0xB4, 0x16, 0x95}));
  Put(r, 216, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}));
  Put(r, 224, "N");
  Put(r, 398, Bytes({5, 0}));
  return r;
}

// Text fields come back at full stored width, trailing blanks included. Dates are stored as year,
// month, day and shown as month, day, year, so 910412 becomes 04-12-91.
TEST(FormatUserField, EveryFieldOfARecord) {
  const UserRecord record(FixtureBytes());
  const struct {
    UserField field;
    std::string text;
  } cases[] = {
      {UserField::kName, "JOHN SMITH               "},
      {UserField::kCity, "TUCSON, AZ              "},
      {UserField::kPassword, "******"},
      {UserField::kBusinessPhone, "602-555-1212 "},
      {UserField::kHomePhone, "602-555-3434 "},
      {UserField::kLastDateOn, "04-12-91"},
      {UserField::kLastTimeOn, "13:45"},
      {UserField::kExpert, "Y"},
      {UserField::kProtocol, "Z"},
      {UserField::kLastDirListing, "12-31-90"},
      {UserField::kSecurity, "255"},
      {UserField::kNumberTimesOn, "65535"},
      {UserField::kPageLen, "23"},
      {UserField::kNumberUploads, "12345"},
      {UserField::kNumberDownloads, "32768"},
      {UserField::kDailyDownload, "1"},
      {UserField::kComment1, "FIRST COMMENT                 "},
      {UserField::kComment2, "SECOND COMMENT FILLS ALL 30 CH"},
      {UserField::kElapsedTimeOn, "32767"},
      {UserField::kRegExDate, "00-00-00"},
      {UserField::kExpiredSec, "10"},
      {UserField::kTotalDownload, "1234567"},
      {UserField::kTotalUpload, "0.5"},
      {UserField::kDeleteUser, "N"},
      {UserField::kLastIn, "5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUserField(record, c.field), c.text) << static_cast<int>(c.field);
  }
}

// Each case changes one field. The password rows show what its length is taken from: blanks at
// either end don't count but inner ones do, so " AB CD" gives five asterisks. Date characters are
// moved about without being checked, and text fields keep control and zero bytes; the paper's
// cutting at a zero byte is not done here.
TEST(FormatUserField, PasswordsDatesAndStoredBytes) {
  const struct {
    const char* what;
    std::size_t offset;
    std::string stored;
    UserField field;
    std::string text;
  } cases[] = {
      {"blank password shows nothing", 49, std::string(12, ' '), UserField::kPassword, ""},
      {"inner blanks count", 49, " AB CD      ", UserField::kPassword, "*****"},
      {"twelve letters", 49, "ABCDEFGHIJKL", UserField::kPassword, "************"},
      {"blank date", 87, "      ", UserField::kLastDateOn, "  -  -  "},
      {"date not validated", 101, "99AB7x", UserField::kLastDirListing, "AB-7x-99"},
      {"reg ex date", 185, "251231", UserField::kRegExDate, "12-31-25"},
      {"control bytes kept as stored", 25, Padded("A\x1b[2JB", 24), UserField::kCity,
       Padded("A\x1b[2JB", 24)},
      {"zero byte kept as stored", 0, Padded(std::string("AB\0CD", 5), 25), UserField::kName,
       Padded(std::string("AB\0CD", 5), 25)},
      {"security 0", 107, Bytes({0}), UserField::kSecurity, "0"},
      {"expired sec 255", 191, Bytes({255}), UserField::kExpiredSec, "255"},
      {"last in 32769", 398, Bytes({0x01, 0x80}), UserField::kLastIn, "32769"},
      {"times on 256", 108, Bytes({0x00, 0x01}), UserField::kNumberTimesOn, "256"},
      // PCBoard's 16-bit counters are unsigned words: 0x9C40 is 40,000 calls, not -25,536.
      {"times on 40000", 108, Bytes({0x40, 0x9C}), UserField::kNumberTimesOn, "40000"},
      {"uploads 40000", 111, Bytes({0x40, 0x9C}), UserField::kNumberUploads, "40000"},
      {"downloads 40000", 113, Bytes({0x40, 0x9C}), UserField::kNumberDownloads, "40000"},
      {"elapsed 40000", 183, Bytes({0x40, 0x9C}), UserField::kElapsedTimeOn, "40000"},
      {"last in 40000", 398, Bytes({0x40, 0x9C}), UserField::kLastIn, "40000"},
      {"times on 65535", 108, Bytes({0xFF, 0xFF}), UserField::kNumberTimesOn, "65535"},
  };
  for (const auto& c : cases) {
    // Starts from a fresh record for each case, so one case's bytes can't reach the next.
    std::string bytes = FixtureBytes();
    Put(bytes, c.offset, c.stored);
    EXPECT_EQ(FormatUserField(UserRecord(bytes), c.field), c.text) << c.what;
  }
}

// A blank record is not a record of zero bytes: its text fields and dates hold blanks and its
// numbers are zero. That difference decides the password, which is empty for blanks but twelve
// asterisks for a default record.
TEST(UserRecord, BlankRecordShowsBlanksAndZeros) {
  const UserRecord blank = UserRecord::Blank();
  const struct {
    UserField field;
    std::string text;
  } cases[] = {
      {UserField::kName, std::string(25, ' ')},
      {UserField::kCity, std::string(24, ' ')},
      {UserField::kPassword, ""},
      {UserField::kLastDateOn, "  -  -  "},
      {UserField::kRegExDate, "  -  -  "},
      {UserField::kExpert, " "},
      {UserField::kDeleteUser, " "},
      {UserField::kComment2, std::string(30, ' ')},
      {UserField::kSecurity, "0"},
      {UserField::kNumberTimesOn, "0"},
      {UserField::kLastIn, "0"},
      {UserField::kTotalUpload, "0"},
      {UserField::kDailyDownload, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUserField(blank, c.field), c.text) << static_cast<int>(c.field);
  }
  // Zeros are not blanks: a stored password of zero bytes still shows as twelve characters.
  EXPECT_EQ(FormatUserField(UserRecord(), UserField::kPassword), "************");
  // A short block fills up with zeros.
  const UserRecord shortRecord(std::string("AB"));
  // The comparison covers the full 25 bytes, so the 23 zeros count as part of the name and are not
  // cut off.
  EXPECT_EQ(shortRecord.name(), std::string("AB") + std::string(23, '\0'));
}

// Checks the values before they are turned into text. The amounts can be compared exactly because
// 1, 1234567 and 0.5 have exact binary forms.
TEST(UserRecord, NamedAccessors) {
  const UserRecord record(FixtureBytes());
  EXPECT_EQ(record.name(), Padded("JOHN SMITH", 25));
  EXPECT_EQ(record.city(), Padded("TUCSON, AZ", 24));
  EXPECT_EQ(record.expert(), 'Y');
  EXPECT_EQ(record.protocol(), 'Z');
  EXPECT_EQ(record.deleteUser(), 'N');
  EXPECT_EQ(record.security(), 255);
  EXPECT_EQ(record.pageLength(), 23);
  EXPECT_EQ(record.expiredSecurity(), 10);
  EXPECT_EQ(record.numberTimesOn(), 65535);
  EXPECT_EQ(record.numberUploads(), 12345);
  EXPECT_EQ(record.numberDownloads(), 32768);
  EXPECT_EQ(record.elapsedTimeOn(), 32767);
  EXPECT_EQ(record.lastIn(), 5);
  EXPECT_EQ(record.dailyDownload(), 1.0);
  EXPECT_EQ(record.totalDownload(), 1234567.0);
  EXPECT_EQ(record.totalUpload(), 0.5);
  EXPECT_EQ(record.comment2(), "SECOND COMMENT FILLS ALL 30 CH");
}

// A separate conversion: the 56-bit significand is exact in x86's long double, and the
// hardware's conversion to double rounds to nearest, ties to even.
double ReferenceMbf(const std::uint8_t (&b)[8]) {
  // With fewer than 56 digits the cast from the integer would already round, and the cast to
  // double at the end would round a second time. Two roundings can give a different last bit from
  // one.
  static_assert(std::numeric_limits<long double>::digits >= 56);
  // An exponent byte of zero means the value zero, whatever the other bytes hold.
  if (b[7] == 0) return 0.0;
  // The format leaves out the leading 1 and keeps the sign in its place, the top bit of byte 6.
  // Here the 1 is put back at bit 55 and the other seven bits of that byte go to bits 48 to 54.
  std::uint64_t significand = (std::uint64_t{1} << 55) | std::uint64_t{b[6] & 0x7Fu} << 48;
  for (int i = 0; i < 6; ++i) significand |= std::uint64_t{b[i]} << (8 * i);
  // The 129 is the exponent's bias and the 55 brings the leading bit down to the units. For the
  // number one, the exponent byte is 0x81 or 129 and the significand is 2 to the 55th, which gives
  // 1.
  const long double magnitude = std::ldexp(static_cast<long double>(significand), b[7] - 129 - 55);
  return static_cast<double>((b[6] & 0x80) ? -magnitude : magnitude);
}

TEST(MbfToDouble, KnownValuesAgreeWithTheSeparateConversion) {
  // A double keeps 53 significant bits of the 56, so the low three bits of the first byte decide
  // the rounding. 0x04 is an exact half over an even bit and goes down; 0x0C is a half over an odd
  // bit and goes up to 0x10, which is 2 to the -51st. The texts stay within 16 characters: whole
  // numbers change to exponent form at 16 digits and long fractions are cut.
  const struct {
    const char* what;
    std::uint8_t bytes[8];
    double value;  // NaN: checked only against the reference
    const char* text;
  } cases[] = {
      {"one", {0, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0, "1"},
      {"eight zeros", {0, 0, 0, 0, 0, 0, 0x00, 0x00}, 0.0, "0"},
      {"exponent 0 hides the rest", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0.0, "0"},
      {"one half", {0, 0, 0, 0, 0, 0, 0x00, 0x80}, 0.5, "0.5"},
      {"minus one", {0, 0, 0, 0, 0, 0, 0x80, 0x81}, -1.0, "-1"},
      {"seven digits", {0, 0, 0, 0, 0x38, 0xB4, 0x16, 0x95}, 1234567.0, "1234567"},
      {"fifteen digits",
       {0xC0, 0xFF, 0x9F, 0x31, 0xA9, 0x5F, 0x63, 0xB2},
       999999999999999.0,
       "999999999999999"},
      {"sixteen digits",
       {0x00, 0x58, 0x57, 0x91, 0xA7, 0x5A, 0x0C, 0xB3},
       1234567890123456.0,
       "1.2345678901E+15"},
      {"minus 32768", {0, 0, 0, 0, 0, 0, 0x80, 0x90}, -32768.0, "-32768"},
      {"hundred thousand", {0, 0, 0, 0, 0, 0x50, 0x43, 0x91}, 100000.0, "100000"},
      {"nine quarters", {0, 0, 0, 0, 0, 0, 0x10, 0x82}, 2.25, "2.25"},
      {"minus three quarters", {0, 0, 0, 0, 0, 0, 0xC0, 0x80}, -0.75, "-0.75"},
      {"a tenth, rounded up", {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}, 0.1, "0.1"},
      {"fraction of thousandths",
       {0x46, 0xB6, 0xF3, 0xFD, 0x64, 0x20, 0x71, 0x91},
       123456.789,
       "123456.789"},
      {"a third, cut to 16 characters",
       {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F},
       1.0 / 3.0,
       "0.33333333333333"},
      {"largest exponent", {0, 0, 0, 0, 0, 0, 0x00, 0xFF}, std::ldexp(1.0, 126), "8.507059173E+37"},
      {"largest value carries into the exponent",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF},
       std::ldexp(1.0, 127),
       "1.7014118346E+38"},
      {"smallest exponent",
       {0, 0, 0, 0, 0, 0, 0x80, 0x01},
       -std::ldexp(1.0, -128),
       "-2.938735877E-39"},
      {"tie, kept even: down", {0x04, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0, "1"},
      {"tie, kept odd: up", {0x0C, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0 + std::ldexp(1.0, -51), "1"},
      {"below the tie: down", {0x0B, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0 + std::ldexp(1.0, -52), "1"},
      {"above the tie: up", {0x05, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0 + std::ldexp(1.0, -52), "1"},
      {"carry through every byte", {0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x82}, 4.0, "4"},
  };
  for (const auto& c : cases) {
    const double got = MbfToDouble(c.bytes);
    // The first comparison is with the separate conversion and the second with a value written by
    // hand, so an error shared by both conversions would still show.
    EXPECT_EQ(got, ReferenceMbf(c.bytes)) << c.what;
    EXPECT_EQ(got, c.value) << c.what;
    EXPECT_EQ(AmountText(got), c.text) << c.what;
  }
}

TEST(MbfToDouble, AgreesWithTheSeparateConversionOnRandomPatterns) {
  // The fixed seed gives the same patterns in each run, so a failure can be repeated.
  std::mt19937_64 random(400);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    std::uint8_t bytes[8];
    std::memcpy(bytes, &bits, 8);
    // Sets the low three bits to 100, an exact half, in every fourth pattern. Bit 3 stays random,
    // so both the even case, which rounds down, and the odd case, which rounds up, occur.
    if (i % 4 == 0) bytes[0] = static_cast<std::uint8_t>((bytes[0] & 0xF8) | 0x04);  // ties
    const double got = MbfToDouble(bytes);
    const double want = ReferenceMbf(bytes);
    // Stops at the first difference; one fault in the conversion could otherwise report thousands
    // of patterns.
    ASSERT_EQ(got, want) << "pattern " << std::hex << bits;
  }
}

}  // namespace
}  // namespace bellwort
