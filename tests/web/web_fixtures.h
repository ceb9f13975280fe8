// Node status records for the web view's tests.
#pragma once

#include <string>
#include <string_view>

namespace bellwort::testing::web {

inline std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// One 53-byte record; each field padded with blanks to its width.
inline std::string Record(std::string_view code, std::string_view active, std::string_view name,
                          std::string_view city) {
  return Padded(code, 2) + Padded(active, 2) + Padded(name, 25) + Padded(city, 24);
}

inline std::string Caller(std::string_view name, std::string_view code = "O",
                          std::string_view city = "BOSTON") {
  return Record(code, "01", name, city);
}

inline std::string Idle() {
  return Record("", "01", "", "");
}

}  // namespace bellwort::testing::web
