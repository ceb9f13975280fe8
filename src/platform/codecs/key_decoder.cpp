#include "platform/codecs/key_decoder.h"

#include <array>
#include <vector>

#include "platform/codecs/cp437.h"

namespace bellwort {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A sequence longer than this is noise, not a key; dropping it keeps the buffer bounded.
constexpr std::size_t kLongestSequence = 32;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8); Meta counts as Alt.
Modifiers FromParameter(int parameter) {
  Modifiers m;
  if (parameter < 2) return m;
  const int bits = parameter - 1;
  m.shift = (bits & 1) != 0;
  m.alt = (bits & 2) != 0 || (bits & 8) != 0;
  m.ctrl = (bits & 4) != 0;
  return m;
}

// F1..F10; the PC gives one code per key, Alt winning over Ctrl and Ctrl over Shift.
Key FunctionKey(int number, Modifiers m) {
  std::uint8_t base = keys::kF1;
  if (m.alt) {
    base = keys::kAltF1;
  } else if (m.ctrl) {
    base = keys::kCtrlF1;
  } else if (m.shift) {
    base = keys::kShiftF1;
  }
  return Key::Extended(static_cast<std::uint8_t>(base + number - 1));
}

enum class Navigation { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete };

// Shift leaves the grey keys' codes alone on the PC; Ctrl and Alt have codes of their own.
Key NavigationKey(Navigation which, Modifiers m) {
  struct Codes {
    std::uint8_t plain, ctrl, alt;
  };
  static constexpr std::array<Codes, 10> kCodes = {{
      {keys::kHome, 119, 151},
      {keys::kUp, 141, 152},
      {keys::kPageUp, 132, 153},
      {keys::kLeft, 115, 155},
      {keys::kRight, 116, 157},
      {keys::kEnd, 117, 159},
      {keys::kDown, 145, 160},
      {keys::kPageDown, 118, 161},
      {keys::kInsert, 146, 162},
      {keys::kDelete, 147, 163},
  }};
  const Codes& codes = kCodes[static_cast<std::size_t>(which)];
  if (m.alt) return Key::Extended(codes.alt);
  if (m.ctrl) return Key::Extended(codes.ctrl);
  return Key::Extended(codes.plain);
}

std::optional<Navigation> NavigationFromLetter(char letter) {
  switch (letter) {
    case 'A': return Navigation::Up;
    case 'B': return Navigation::Down;
    case 'C': return Navigation::Right;
    case 'D': return Navigation::Left;
    case 'H': return Navigation::Home;
    case 'F': return Navigation::End;
    default: return std::nullopt;
  }
}

// The parameters of a sequence ("15;5" -> 15, 5); a sub-parameter after ':' is ignored.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values{0};
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      int& value = values.back();
      if (value < 10000) value = value * 10 + (c - '0');
    }
  }
  return values;
}

// The US layout key under a printable character, for the PC's Alt codes.
char UnshiftedKey(char c) {
  static constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  static constexpr std::string_view kPlain = "1234567890-=[];'`\\,./";
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const std::size_t at = kShifted.find(c);
  return at == std::string_view::npos ? c : kPlain[at];
}

// The PC's Alt + key code of a printable character's key, 0 for none.
std::uint8_t AltCode(char c) {
  static constexpr std::array<std::uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                            36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                            31, 20, 22, 47, 17, 45, 21, 44};
  const char key = UnshiftedKey(c);
  if (key >= 'a' && key <= 'z') return kLetters[static_cast<std::size_t>(key - 'a')];
  if (key >= '1' && key <= '9') return static_cast<std::uint8_t>(120 + (key - '1'));
  switch (key) {
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return 0;
  }
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

Key WithConsoleShiftState(Key key, int shiftState) {
  const int first = keys::kF1;
  if (!key.isExtended() || key.scan < first || key.scan >= first + 10) return key;
  Modifiers m;
  m.shift = (shiftState & 0x31) != 0;
  m.ctrl = (shiftState & 0xC4) != 0;
  m.alt = (shiftState & 0x08) != 0;
  return FunctionKey(key.scan - first + 1, m);
}

std::size_t KeyDecoder::step(bool final) {
  const std::size_t used = decodeOne(final);
  consumed_ += used;
  ends_.resize(keys_.size(), consumed_);
  return used;
}

void KeyDecoder::feed(std::string_view bytes) {
  held_.append(bytes);
  while (!held_.empty()) {
    const std::size_t used = step(false);
    if (used == 0) break;
    held_.erase(0, used);
  }
}

void KeyDecoder::endOfInput() {
  while (!held_.empty()) held_.erase(0, step(true));
}

std::optional<Key> KeyDecoder::next() {
  const auto key = nextWithEnd();
  if (!key) return std::nullopt;
  return key->first;
}

std::optional<std::pair<Key, std::uint64_t>> KeyDecoder::nextWithEnd() {
  if (keys_.empty()) return std::nullopt;
  const std::pair<Key, std::uint64_t> key{keys_.front(), ends_.front()};
  keys_.pop_front();
  ends_.pop_front();
  return key;
}

void KeyDecoder::emit(Key key) {
  keys_.push_back(key);
  afterCarriageReturn_ = false;
}

void KeyDecoder::emitCharacter(std::uint8_t byte) {
  switch (byte) {
    case 0x0D:
      emit(keys::Enter);
      afterCarriageReturn_ = true;
      return;
    case 0x0A:
      // CR LF, as telnet and pasted DOS text send it, is one Enter.
      if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
      } else {
        emit(keys::Enter);
      }
      return;
    case 0x00:
      // Telnet's CR NUL and Ctrl+Space carry no key.
      return;
    case 0x08:
    case 0x7F: emit(keys::Backspace); return;
    default: emit(Key::Char(byte)); return;
  }
}

void KeyDecoder::emitAlt(std::uint8_t byte) {
  if (byte == ' ') {
    emit(Key::Char(' '));  // the PC gives Alt+Space as a blank
  } else if (const std::uint8_t code = AltCode(static_cast<char>(byte)); code != 0) {
    emit(Key::Extended(code));
  }
}

std::size_t KeyDecoder::decodeOne(bool final) {
  const std::string_view bytes = held_;
  if (skippingSequence_) {
    // The rest of an overlong sequence, up to and with its final byte, is noise too.
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte >= 0x20 && byte <= 0x3F) return 1;
    skippingSequence_ = false;
    if (byte >= 0x40 && byte <= 0x7E) return 1;
  }
  if (pasting_) return decodePasted(bytes, final);
  if (bytes[0] == kEsc) return decodeEscape(bytes, final);
  return decodeText(bytes, final);
}

std::size_t KeyDecoder::decodeText(std::string_view bytes, bool final) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    emitCharacter(lead);
    return 1;
  }
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 1;  // not a lead byte: dropped
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return final ? 1 : 0;
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(byte)) return 1;
    code = (code << 6) | (byte & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return length;
  if (const auto byte = Cp437FromUnicode(code)) emitCharacter(*byte);
  return length;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool final) {
  if (bytes.size() < 2) {
    if (!final) return 0;
    emit(keys::Escape);
    return 1;
  }
  const char second = bytes[1];
  if (second == '[') return decodeCsi(bytes, final, false);
  if (second == 'O') return decodeSs3(bytes, final, false);
  if (second == kEsc) {
    // rxvt and PuTTY send Alt + a special key as ESC before its sequence; otherwise two
    // ESC keys were pressed and both count.
    if (bytes.size() < 3) {
      if (!final) return 0;
      emit(keys::Escape);
      return 1;
    }
    if (bytes[2] != '[' && bytes[2] != 'O') {
      emit(keys::Escape);
      return 1;
    }
    const std::string_view sequence = bytes.substr(1);
    if (sequence.size() == 2) {
      if (!final) return 0;
      emit(keys::Escape);  // the ESC [ or ESC O left is decided on its own
      return 1;
    }
    const std::size_t used =
        bytes[2] == '[' ? decodeCsi(sequence, final, true) : decodeSs3(sequence, final, true);
    return used == 0 ? 0 : used + 1;
  }
  const auto byte = static_cast<unsigned char>(second);
  if (byte >= 0x20 && byte < 0x7F) {
    emitAlt(byte);
    return 2;
  }
  switch (byte) {
    case 0x08:
    case 0x7F: emit(Key::Extended(14)); return 2;   // Alt+Backspace
    case 0x0D: emit(Key::Extended(28)); return 2;   // Alt+Enter
    case 0x09: emit(Key::Extended(165)); return 2;  // Alt+Tab
    default:
      // No Alt form: the ESC key, then the key itself.
      emit(keys::Escape);
      return 1;
  }
}

// bytes begins with ESC [. Returns the bytes used, 0 when more are needed.
std::size_t KeyDecoder::decodeCsi(std::string_view bytes, bool final, bool alt) {
  std::size_t i = 2;
  if (i >= bytes.size()) {
    if (!final) return 0;
    emitAlt('[');  // nothing followed within the wait: Alt+[ was typed
    return 2;
  }
  if (bytes[i] == '[') {
    // The Linux console's F1-F5: ESC [ [ A..E.
    if (i + 1 >= bytes.size()) return final ? bytes.size() : 0;
    const char letter = bytes[i + 1];
    if (letter >= 'A' && letter <= 'E') {
      Modifiers m;
      m.alt = alt;
      emit(FunctionKey(letter - 'A' + 1, m));
    }
    return i + 2;
  }
  const std::size_t parametersStart = i;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) {
    if (++i > kLongestSequence) {
      skippingSequence_ = true;
      return i;
    }
  }
  const std::size_t parametersEnd = i;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F && bytes[i] != '$') {
    if (++i > kLongestSequence) {
      skippingSequence_ = true;
      return i;
    }
  }
  if (i >= bytes.size()) return final ? bytes.size() : 0;
  const char last = bytes[i];
  // rxvt ends shifted keys with '$', which is an intermediate byte everywhere else.
  if ((last < 0x40 || last > 0x7E) && last != '$') return i;  // broken off: dropped
  const std::size_t used = i + 1;

  const std::string_view parameterText =
      bytes.substr(parametersStart, parametersEnd - parametersStart);
  if (!parameterText.empty() && parameterText.front() >= '<' && parameterText.front() <= '?') {
    return used;  // a private reply, not a key
  }
  const std::vector<int> parameters = Parameters(parameterText);

  if (last == '~' || last == '^' || last == '@' || last == '$') {
    const int number = parameters[0];
    Modifiers m = FromParameter(parameters.size() > 1 ? parameters[1] : 1);
    if (last == '^' || last == '@') m.ctrl = true;
    if (last == '@' || last == '$') m.shift = true;
    m.alt = m.alt || alt;
    switch (number) {
      case 200: pasting_ = true; return used;
      case 1:
      case 7: emit(NavigationKey(Navigation::Home, m)); return used;
      case 4:
      case 8: emit(NavigationKey(Navigation::End, m)); return used;
      case 2: emit(NavigationKey(Navigation::Insert, m)); return used;
      case 3: emit(NavigationKey(Navigation::Delete, m)); return used;
      case 5: emit(NavigationKey(Navigation::PageUp, m)); return used;
      case 6: emit(NavigationKey(Navigation::PageDown, m)); return used;
      default: break;
    }
    // F1-F5 11..15, F6-F10 17..21, and F11-F20 (Shift+F1-F10 on rxvt, PuTTY and the
    // Linux console) 23..26, 28, 29, 31..34.
    static constexpr std::array<int, 20> kFunctionNumbers = {
        11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t f = 0; f < kFunctionNumbers.size(); ++f) {
      if (kFunctionNumbers[f] != number) continue;
      if (f >= 10) m.shift = true;
      emit(FunctionKey(static_cast<int>(f % 10) + 1, m));
      return used;
    }
    return used;
  }

  // Letter forms: CSI 1;m P..S and CSI 1;m A..D/H/F; a lone parameter above 1 is taken as the
  // modifier, as some older terminals send it.
  const int modifier =
      parameters.size() > 1 ? parameters[1] : (parameters[0] > 1 ? parameters[0] : 1);
  Modifiers m = FromParameter(modifier);
  m.alt = m.alt || alt;
  if (last >= 'P' && last <= 'S') {
    emit(FunctionKey(last - 'P' + 1, m));
  } else if (const auto navigation = NavigationFromLetter(last)) {
    emit(NavigationKey(*navigation, m));
  } else if (last >= 'a' && last <= 'd') {
    // rxvt's shifted arrows.
    m.shift = true;
    emit(NavigationKey(*NavigationFromLetter(static_cast<char>(last - 'a' + 'A')), m));
  } else if (last == 'Z') {
    emit(Key::Extended(15));  // Shift+Tab
  }
  return used;
}

// bytes begins with ESC O.
std::size_t KeyDecoder::decodeSs3(std::string_view bytes, bool final, bool alt) {
  std::size_t i = 2;
  if (i >= bytes.size()) {
    if (!final) return 0;
    emitAlt('O');
    return 2;
  }
  const std::size_t parametersStart = i;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
    if (++i > kLongestSequence) {
      skippingSequence_ = true;
      return i;
    }
  }
  if (i >= bytes.size()) return final ? bytes.size() : 0;
  const char last = bytes[i];
  if (last < 0x40 || last > 0x7E) return i;
  const std::vector<int> parameters =
      Parameters(bytes.substr(parametersStart, i - parametersStart));
  // konsole puts the modifier right after SS3 (ESC O 2 P); others as a last parameter.
  Modifiers m = FromParameter(parameters.back());
  m.alt = m.alt || alt;
  if (last >= 'P' && last <= 'S') {
    emit(FunctionKey(last - 'P' + 1, m));
  } else if (const auto navigation = NavigationFromLetter(last)) {
    emit(NavigationKey(*navigation, m));
  } else if (last >= 'a' && last <= 'd') {
    // rxvt's Ctrl+arrows.
    m.ctrl = true;
    emit(NavigationKey(*NavigationFromLetter(static_cast<char>(last - 'a' + 'A')), m));
  } else if (last == 'M') {
    emit(keys::Enter);  // keypad Enter in application mode
  } else if (last >= 'j' && last <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    emit(Key::Char(static_cast<std::uint8_t>(kKeypad[static_cast<std::size_t>(last - 'j')])));
  }
  return i + 1;
}

std::size_t KeyDecoder::decodePasted(std::string_view bytes, bool final) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == static_cast<unsigned char>(kEsc)) {
    if (bytes.starts_with(kPasteEnd)) {
      pasting_ = false;
      return kPasteEnd.size();
    }
    if (bytes.size() < kPasteEnd.size() && kPasteEnd.starts_with(bytes)) {
      if (!final) return 0;
      if (bytes.size() == 1) {
        // A lone ESC long after a paste that never ended: the user's ESC key, and the
        // paste is over so that ESC keeps working.
        pasting_ = false;
        emit(keys::Escape);
        return 1;
      }
      return bytes.size();
    }
    return 1;  // an ESC inside pasted text is not a key
  }
  const bool text = lead >= 0x20 && lead != 0x7F;
  if (text || lead == 0x0D || lead == 0x0A || lead == 0x09) return decodeText(bytes, final);
  return 1;  // other controls in pasted text are dropped
}

}  // namespace bellwort
