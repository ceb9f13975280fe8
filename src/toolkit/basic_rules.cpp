/*
 * Converts between numbers and text and shapes text to case or width, with no state kept between
 * calls. Input that doesn't fit a rule gives a defined result instead of an error: text without
 * digits reads as 0, and numbers too large for 64 bits stop at the nearest end.
 */
#include "toolkit/basic_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/codecs/blanks.h"

namespace bellwort {

std::int64_t RoundHalfEven(double value) {
  // Past the range of 64 bits (and for NaN) the nearest end stands in, as a cast would be
  // undefined there.
  constexpr double kLimit = 9.2233720368547748e18;
  // Tested first because every comparison with NaN is false, so it would pass both limits and
  // reach the cast.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return INT64_MAX;
  if (value <= -kLimit) return INT64_MIN;
  return static_cast<std::int64_t>(std::nearbyint(value));  // default rounding mode: to even
}

// Collects the accepted characters in a clean string for strtod: " -1 2.5D3x" becomes "-12.5e3"
// and gives -12500. A second point ends the number, so "1.2.3" gives 1.2.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      number.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      number.push_back(c);
    } else if (c == ' ') {
      continue;  // BASIC's VAL skips blanks inside a number
    } else {
      break;
    }
  }
  // A lone sign or point is no number.
  if (!digits) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent.push_back(text[j++]);
    bool exponentDigits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      exponent.push_back(text[j++]);
      exponentDigits = true;
    }
    // Without digits the exponent letter is dropped, so "5E+" reads as 5.
    if (exponentDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string NumberWithBlank(std::int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string NumberText(std::int64_t value) {
  return std::to_string(value);
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string TrimRight(std::string_view text) {
  return std::string(TrimBlanks(text, BlankEnds::kTrailing));
}

// Width 3 turns "ABCDE" into "ABC"; width 4 turns "AB" into "AB" and two blanks.
std::string FitWidth(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace bellwort
