#include "monitor/users/user_record.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/codecs/blanks.h"
#include "toolkit/basic_rules.h"

namespace bellwort {

FieldLayout LayoutOf(UserField field) {
  using E = FieldEncoding;
  switch (field) {
    case UserField::kName: return {0, 25, E::kText};
    case UserField::kCity: return {25, 24, E::kText};
    case UserField::kPassword: return {49, 12, E::kPassword};
    case UserField::kBusinessPhone: return {61, 13, E::kText};
    case UserField::kHomePhone: return {74, 13, E::kText};
    case UserField::kLastDateOn: return {87, 6, E::kDate};
    case UserField::kLastTimeOn: return {93, 5, E::kText};
    case UserField::kExpert: return {98, 1, E::kText};
    case UserField::kProtocol: return {99, 1, E::kText};
    // Byte 100 is not read by the monitor.
    case UserField::kLastDirListing: return {101, 6, E::kDate};
    case UserField::kSecurity: return {107, 1, E::kUnsigned8};
    case UserField::kNumberTimesOn: return {108, 2, E::kUnsigned16};
    case UserField::kPageLen: return {110, 1, E::kUnsigned8};
    case UserField::kNumberUploads: return {111, 2, E::kUnsigned16};
    case UserField::kNumberDownloads: return {113, 2, E::kUnsigned16};
    case UserField::kDailyDownload: return {115, 8, E::kMbfDouble};
    case UserField::kComment1: return {123, 30, E::kText};
    case UserField::kComment2: return {153, 30, E::kText};
    case UserField::kElapsedTimeOn: return {183, 2, E::kUnsigned16};
    case UserField::kRegExDate: return {185, 6, E::kDate};
    case UserField::kExpiredSec: return {191, 1, E::kUnsigned8};
    // Bytes 192 to 207 are not read by the monitor.
    case UserField::kTotalDownload: return {208, 8, E::kMbfDouble};
    case UserField::kTotalUpload: return {216, 8, E::kMbfDouble};
    case UserField::kDeleteUser: return {224, 1, E::kText};
    // Bytes 225 to 397 are not read by the monitor.
    case UserField::kLastIn: return {398, 2, E::kUnsigned16};
  }
  return {0, 0, E::kText};
}

UserRecord::UserRecord(std::string_view bytes) {
  std::memcpy(bytes_.data(), bytes.data(), std::min(bytes.size(), kSize));
}

UserRecord UserRecord::Blank() {
  UserRecord record;
  for (int f = 0; f <= static_cast<int>(kLastUserField); ++f) {
    const FieldLayout layout = LayoutOf(static_cast<UserField>(f));
    const bool text = layout.encoding == FieldEncoding::kText ||
                      layout.encoding == FieldEncoding::kPassword ||
                      layout.encoding == FieldEncoding::kDate;
    if (text) std::memset(record.bytes_.data() + layout.offset, ' ', layout.width);
  }
  return record;
}

std::string UserRecord::raw(UserField field) const {
  const FieldLayout layout = LayoutOf(field);
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + layout.offset, layout.width);
}

char UserRecord::character(UserField field) const {
  return static_cast<char>(bytes_[LayoutOf(field).offset]);
}

int UserRecord::unsigned8(UserField field) const {
  return bytes_[LayoutOf(field).offset];
}

std::uint16_t UserRecord::unsigned16(UserField field) const {
  const std::size_t offset = LayoutOf(field).offset;
  return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

double UserRecord::mbfDouble(UserField field) const {
  std::uint8_t eight[8];
  std::memcpy(eight, bytes_.data() + LayoutOf(field).offset, 8);
  return MbfToDouble(eight);
}

double MbfToDouble(const std::uint8_t (&bytes)[8]) {
  const int exponent = bytes[7];
  if (exponent == 0) return 0.0;
  const std::uint64_t sign = bytes[6] >> 7;
  std::uint64_t fraction = bytes[6] & 0x7F;
  for (int i = 5; i >= 0; --i) fraction = fraction << 8 | bytes[i];

  // Three bits go; round to nearest, ties to even. A carry out of the fraction moves into the
  // exponent field, which is exactly the next power of two.
  std::uint64_t kept = fraction >> 3;
  const std::uint64_t dropped = fraction & 0x7;
  if (dropped > 4 || (dropped == 4 && (kept & 1) != 0)) ++kept;

  // The value is 1.m * 2^(exponent - 129); IEEE's bias is 1023. Every MBF exponent fits.
  const std::uint64_t biased = static_cast<std::uint64_t>(exponent) + (1023 - 129);
  const std::uint64_t bits = (sign << 63) + (biased << 52) + kept;
  return std::bit_cast<double>(bits);
}

std::string AmountText(double value) {
  // The screen gives an amount 16 cells before its frame; the digits that do not fit go,
  // rounded, so that no stored amount runs over the frame onto the next row. A whole value
  // of up to 15 digits always fits.
  constexpr std::size_t kWidth = 16;
  char text[40];
  for (int digits = 15;; --digits) {
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    if (std::strlen(text) <= kWidth || digits == 1) return text;
  }
}

namespace {

std::string DateText(const std::string& yymmdd) {
  return yymmdd.substr(2, 2) + "-" + yymmdd.substr(4, 2) + "-" + yymmdd.substr(0, 2);
}

std::string MaskedPassword(const std::string& stored) {
  return std::string(TrimBlanks(stored).size(), '*');
}

}  // namespace

std::string FormatUserField(const UserRecord& record, UserField field) {
  switch (LayoutOf(field).encoding) {
    case FieldEncoding::kText: return record.raw(field);
    case FieldEncoding::kPassword: return MaskedPassword(record.raw(field));
    case FieldEncoding::kDate: return DateText(record.raw(field));
    case FieldEncoding::kUnsigned8: return NumberText(record.unsigned8(field));
    case FieldEncoding::kUnsigned16: return NumberText(record.unsigned16(field));
    case FieldEncoding::kMbfDouble: return AmountText(record.mbfDouble(field));
  }
  return {};
}

}  // namespace bellwort
