// What the fuzz targets share: reading the fuzzer's bytes piece by piece, a scratch board on
// the test platform for the parsers that read files, and a check that stops the run loudly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/runtime_failure.h"
#include "testkit/fake_platform.h"

namespace bellwort::fuzz {

// The fuzzer's bytes, taken from the front.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return bytes_.empty(); }
  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }
  // The bytes up to the next separator (which is dropped), or all that are left.
  std::string_view until(char separator) {
    const std::size_t end = bytes_.find(separator);
    const std::string_view piece = bytes_.substr(0, end);
    bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
    return piece;
  }
  std::string_view rest() {
    const std::string_view all = bytes_;
    bytes_ = {};
    return all;
  }

 private:
  std::string_view bytes_;
};

// One scratch board for the whole run: drive C: is a temporary directory.
inline testing::FakePlatform& Board() {
  static testing::FakePlatform board;
  return board;
}

// Stops the run with the broken rule named, so the fuzzer keeps the input that broke it.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", rule);
  std::abort();
}

}  // namespace bellwort::fuzz
