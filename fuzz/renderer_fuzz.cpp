// The renderer: whatever the cells, the size and the cursor, its output holds only its own
// sequences (cursor moves, colours, its modes) and code page 437 glyphs in UTF-8: no byte of
// a cell ever reaches the terminal as a control.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/codecs/cp437.h"
#include "platform/codecs/renderer.h"

namespace {

using bellwort::fuzz::Require;

// The set is built on the first call and kept for the run, so checking a character costs one
// lookup instead of 256 conversions.
const std::set<char32_t>& Glyphs() {
  static const std::set<char32_t> glyphs = [] {
    std::set<char32_t> all;
    for (int byte = 0; byte < 256; ++byte)
      all.insert(bellwort::Cp437Glyph(static_cast<std::uint8_t>(byte)));
    return all;
  }();
  return glyphs;
}

// One CSI sequence from after ESC [; returns its length.
std::size_t CheckSequence(std::string_view rest) {
  std::size_t at = 0;
  const bool privateMode = at < rest.size() && rest[at] == '?';
  if (privateMode) ++at;
  std::string parameters;
  while (at < rest.size() && ((rest[at] >= '0' && rest[at] <= '9') || rest[at] == ';')) {
    parameters += rest[at++];
  }
  // Require aborts when its rule is broken, so rest[at] below is read only when a final byte is
  // there.
  Require(at < rest.size(), "a sequence is complete");
  const char final = rest[at];
  if (privateMode) {
    static const std::set<std::string> modes = {"2026", "25",   "7",    "2004", "6",
                                                "1000", "1002", "1003", "1006", "1049"};
    // The parameters are compared as one text, so a mode sequence must set or reset a single mode:
    // ?25l passes, ?25;7l does not.
    Require(modes.count(parameters) == 1 && (final == 'h' || final == 'l'), "a known mode");
  } else {
    Require(std::string_view("mHJKrl").find(final) != std::string_view::npos, "a known final");
    if (final == 'm') {
      std::size_t start = 0;
      // With <= an empty last number gets its own round. For 1;37 the rounds take 1 (start becomes
      // 2) and 37 (start becomes 5, past the size of 4); for a bare ESC [m the one round takes an
      // empty number, which is allowed.
      while (start <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        const std::string number = parameters.substr(start, end - start);
        // The order of the tests matters: std::stoi throws on an empty text and on a number too
        // large for int, and both are ruled out before it runs.
        Require(number.size() <= 3 && (number.empty() || std::stoi(number) <= 107), "an SGR");
        start = end + 1;
      }
    }
  }
  return at + 1;
}

void CheckOutput(std::string_view out) {
  std::size_t at = 0;
  while (at < out.size()) {
    const auto byte = static_cast<unsigned char>(out[at]);
    if (byte == 0x1b && at + 1 < out.size() && out[at + 1] == '>') {
      at += 2;  // the keypad's numeric mode, after a child
      continue;
    }
    if (byte == 0x1b) {
      Require(at + 1 < out.size() && out[at + 1] == '[', "ESC starts a CSI");
      at += 2 + CheckSequence(out.substr(at + 2));
      continue;
    }
    Require(byte >= 0x20 && byte != 0x7f, "no control byte outside a sequence");
    char32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xf0) {
      code = byte & 0x07, length = 4;
    } else if (byte >= 0xe0) {
      code = byte & 0x0f, length = 3;
    } else if (byte >= 0xc0) {
      code = byte & 0x1f, length = 2;
    } else {
      Require(byte < 0x80, "UTF-8 starts with a lead byte");
    }
    // Checked before the loop, which reads length - 1 bytes after the lead byte. The bytes E2 94
    // 80 give 2, then 0x94, then 0x2500.
    Require(at + length <= out.size(), "UTF-8 is complete");
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(out[at + i]);
      Require((next & 0xc0) == 0x80, "UTF-8 continues");
      code = (code << 6) | (next & 0x3f);
    }
    Require(Glyphs().count(code) == 1, "every character is a code page 437 glyph");
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  fuzz::Input input(data, size);
  const int columns = 60 + input.byte() % 80;
  const int rows = 20 + input.byte() % 40;
  Renderer renderer(columns, rows);
  VideoMemory memory(rows < 25 ? 25 : rows);
  CheckOutput(renderer.start());
  int writes = 0;
  while (!input.empty()) {
    const std::size_t offset = (input.byte() | input.byte() << 8) % memory.cellCount();
    memory.setCell(offset, Cell{input.byte(), input.byte()});
    const std::uint8_t cursor = input.byte();
    if (cursor < 16) memory.setCursor(1 + cursor % 25, 1 + cursor % 80);
    if (cursor == 16) memory.showCursor(!memory.cursorVisible());
    // Only the renderer changes size; the memory keeps its own, so later renders can meet a
    // mismatch in either direction.
    if (cursor == 17) renderer.setSize(60 + input.byte() % 80, 20 + input.byte() % 40);
    if (++writes % 8 == 0) CheckOutput(renderer.render(memory));
  }
  // Draws the up to seven writes left since the last render in the loop; with empty input, where
  // byte() gives 0, this is the first render, at 60 by 20.
  CheckOutput(renderer.render(memory));
  CheckOutput(renderer.release(1 + writes % 25, 1));
  CheckOutput(renderer.reacquire());
  CheckOutput(renderer.render(memory));
  return 0;
}
