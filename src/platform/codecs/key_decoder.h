// Turns the bytes a terminal sends into the keys a PC keyboard would have given: function
// and navigation keys in the forms of xterm, VTE, kitty, konsole, tmux, rxvt, PuTTY and the
// Linux console, ESC-prefixed Alt keys, typed and pasted UTF-8 as code page 437 characters.
// It knows nothing of time: the caller reports when the wait for the rest of a sequence is
// over, so bytes split across reads decode exactly as if they had come together.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codecs/key.h"

namespace bellwort {

// The Linux console sends Ctrl+F1..F10 as plain F1..F10; the keyboard's shift state read as
// the bytes come (TIOCLINUX subcode 6: bits 0, 4, 5 Shift, 2, 6, 7 Ctrl, 3 Alt) tells which
// was pressed. Other keys pass unchanged.
Key WithConsoleShiftState(Key key, int shiftState);

class KeyDecoder {
 public:
  // Bytes as read from the terminal, in order.
  void feed(std::string_view bytes);
  // The wait for the rest of a sequence is over: what is held is decided now (a lone ESC is
  // the ESC key; ESC and one printable byte is Alt + that key; a broken sequence is dropped).
  void endOfInput();

  // Decoded keys, oldest first.
  std::optional<Key> next();
  // The same, with the count of bytes fed from the first that were used up once the key was
  // decoded, so that a caller can tell each key's own bytes when several came in one read.
  std::optional<std::pair<Key, std::uint64_t>> nextWithEnd();
  // The count of bytes fed from the first that are used up (decoded, or dropped as broken).
  std::uint64_t consumed() const { return consumed_; }
  bool hasKey() const { return !keys_.empty(); }
  // Bytes are held that may be the start of a longer sequence.
  bool waiting() const { return !held_.empty(); }

 private:
  // How many bytes at the front of held_ one step used, or 0 when more bytes are needed.
  std::size_t decodeOne(bool final);
  // One step of decodeOne, the bytes it used up counted and given to the keys it made.
  std::size_t step(bool final);
  std::size_t decodeEscape(std::string_view bytes, bool final);
  std::size_t decodeCsi(std::string_view bytes, bool final, bool alt);
  std::size_t decodeSs3(std::string_view bytes, bool final, bool alt);
  std::size_t decodeText(std::string_view bytes, bool final);
  std::size_t decodePasted(std::string_view bytes, bool final);
  void emitCharacter(std::uint8_t byte);
  void emitAlt(std::uint8_t byte);
  void emit(Key key);

  std::string held_;
  std::deque<Key> keys_;
  std::deque<std::uint64_t> ends_;  // each key's consumed() when it was decoded
  std::uint64_t consumed_ = 0;
  bool pasting_ = false;
  bool skippingSequence_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace bellwort
