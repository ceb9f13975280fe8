// A user record of any 400 bytes: every field shown, every MBF amount finite and in its width.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "monitor/users/user_record.h"

// Reads the input as a user record, formats each field in turn and checks the MBF amounts, then
// decodes the first eight bytes directly as one MBF number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // substr stops at the end of the input, so a short input gives the record fewer than kSize
  // bytes.
  const UserRecord record(bytes.substr(0, UserRecord::kSize));
  for (int field = 0; field <= static_cast<int>(kLastUserField); ++field) {
    const auto which = static_cast<UserField>(field);
    FormatUserField(record, which);
    if (LayoutOf(which).encoding == FieldEncoding::kMbfDouble) {
      const double amount = record.mbfDouble(which);
      fuzz::Require(std::isfinite(amount), "an MBF amount is finite");
      fuzz::Require(AmountText(amount).size() <= 16, "an amount fits 16 characters");
    }
  }
  if (size >= 8) {
    std::uint8_t mbf[8];
    std::memcpy(mbf, data, 8);
    const double value = MbfToDouble(mbf);
    fuzz::Require(std::isfinite(value), "MBF is finite");
    // The last of the eight bytes is the exponent; when it is 0 the other seven must not matter.
    fuzz::Require(mbf[7] != 0 || value == 0.0, "an exponent of 0 is 0");
  }
  return 0;
}
