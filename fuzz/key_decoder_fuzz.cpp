// The key decoder: the same bytes decoded whole, split where the first byte says, and one byte
// at a time give the same keys, as when a terminal's sequence arrives in several reads.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/codecs/key_decoder.h"

namespace {

std::vector<bellwort::Key> Decode(std::string_view bytes, std::size_t piece) {
  bellwort::KeyDecoder decoder;
  std::vector<bellwort::Key> keys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.feed(bytes.substr(at, piece));
    while (auto key = decoder.next()) keys.push_back(*key);
  }
  decoder.endOfInput();
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  if (size == 0) return 0;
  const std::size_t split = data[0] % 16 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<Key> whole = Decode(bytes, bytes.size() + 1);
  fuzz::Require(Decode(bytes, split) == whole, "split reads decode as the whole");
  fuzz::Require(Decode(bytes, 1) == whole, "byte-by-byte reads decode as the whole");
  return 0;
}
