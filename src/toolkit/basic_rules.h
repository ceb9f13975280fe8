// Number and text rules the programs share: rounding halves to even, the number a text
// begins with, and numbers written with one leading blank when not negative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bellwort {

// Nearest whole number, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

// The number a text begins with (blanks skipped, optional sign, digits, one point,
// an exponent); 0 when it begins with none.
double LeadingNumber(std::string_view text);

// Decimal text with one leading blank when the number is not negative (" 258", "-3").
std::string NumberWithBlank(std::int64_t value);
// Decimal text without blanks ("258", "-3").
std::string NumberText(std::int64_t value);

// Text with the letters a to z turned into capitals; other bytes unchanged.
std::string UpperAscii(std::string_view text);
// Text without its trailing blanks (TrimBlanks of platform/codecs/blanks.h, as a string).
std::string TrimRight(std::string_view text);
// Text cut or filled with blanks to exactly width characters.
std::string FitWidth(std::string_view text, std::size_t width);

}  // namespace bellwort
