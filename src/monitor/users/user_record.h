// A record of PCBoard's users file: 400 bytes, text fields filled with blanks, numbers
// little-endian, three amounts in Microsoft Binary Format. Every field the monitor reads is
// named here once, with its offset and width, and turned into its display text here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bellwort {

// The fields the monitor shows, named after their screen labels.
enum class UserField {
  kName,
  kCity,
  kPassword,
  kBusinessPhone,
  kHomePhone,
  kLastDateOn,
  kLastTimeOn,
  kExpert,
  kProtocol,
  kLastDirListing,
  kSecurity,
  kNumberTimesOn,
  kPageLen,
  kNumberUploads,
  kNumberDownloads,
  kDailyDownload,
  kComment1,
  kComment2,
  kElapsedTimeOn,
  kRegExDate,
  kExpiredSec,
  kTotalDownload,
  kTotalUpload,
  kDeleteUser,
  kLastIn,
};

// How a field is stored, which decides its display form.
enum class FieldEncoding { kText, kPassword, kDate, kUnsigned8, kUnsigned16, kMbfDouble };

struct FieldLayout {
  std::size_t offset;
  std::size_t width;
  FieldEncoding encoding;
};

// Where a field lies in the record.
FieldLayout LayoutOf(UserField field);
inline constexpr UserField kLastUserField = UserField::kLastIn;

class UserRecord {
 public:
  static constexpr std::size_t kSize = 400;
  using Bytes = std::array<std::uint8_t, kSize>;

  // All zero bytes.
  UserRecord() = default;
  // What a record that is not in the file shows: blank texts and dates, numbers 0.
  static UserRecord Blank();
  // The first kSize bytes of bytes; missing bytes are zero.
  explicit UserRecord(std::string_view bytes);

  const Bytes& bytes() const { return bytes_; }

  // The stored bytes of a field, as a text.
  std::string raw(UserField field) const;

  std::string name() const { return raw(UserField::kName); }
  std::string city() const { return raw(UserField::kCity); }
  std::string password() const { return raw(UserField::kPassword); }
  std::string businessPhone() const { return raw(UserField::kBusinessPhone); }
  std::string homePhone() const { return raw(UserField::kHomePhone); }
  std::string lastDateOn() const { return raw(UserField::kLastDateOn); }
  std::string lastTimeOn() const { return raw(UserField::kLastTimeOn); }
  std::string lastDirListing() const { return raw(UserField::kLastDirListing); }
  std::string regExDate() const { return raw(UserField::kRegExDate); }
  std::string comment1() const { return raw(UserField::kComment1); }
  std::string comment2() const { return raw(UserField::kComment2); }
  char expert() const { return character(UserField::kExpert); }
  char protocol() const { return character(UserField::kProtocol); }
  char deleteUser() const { return character(UserField::kDeleteUser); }

  int security() const { return unsigned8(UserField::kSecurity); }
  int pageLength() const { return unsigned8(UserField::kPageLen); }
  int expiredSecurity() const { return unsigned8(UserField::kExpiredSec); }
  std::uint16_t numberTimesOn() const { return unsigned16(UserField::kNumberTimesOn); }
  std::uint16_t numberUploads() const { return unsigned16(UserField::kNumberUploads); }
  std::uint16_t numberDownloads() const { return unsigned16(UserField::kNumberDownloads); }
  std::uint16_t elapsedTimeOn() const { return unsigned16(UserField::kElapsedTimeOn); }
  std::uint16_t lastIn() const { return unsigned16(UserField::kLastIn); }
  double dailyDownload() const { return mbfDouble(UserField::kDailyDownload); }
  double totalDownload() const { return mbfDouble(UserField::kTotalDownload); }
  double totalUpload() const { return mbfDouble(UserField::kTotalUpload); }

  char character(UserField field) const;
  int unsigned8(UserField field) const;
  std::uint16_t unsigned16(UserField field) const;
  double mbfDouble(UserField field) const;

 private:
  Bytes bytes_{};
};

// An eight-byte Microsoft Binary Format double as an IEEE double: the 55-bit fraction is cut
// to 52 bits to the nearest, ties to even. An exponent byte of 0 is 0.
double MbfToDouble(const std::uint8_t (&bytes)[8]);

// The decimal text of an amount: a whole value of up to 15 digits as its digits; others with
// up to 15 significant digits, as many as 16 characters hold ("0.5", "-2.25",
// "1.2345678901E+15").
std::string AmountText(double value);

// The text that the screen and the printout show for a field.
std::string FormatUserField(const UserRecord& record, UserField field);

}  // namespace bellwort
