/*
 * Picks a notification escape sequence from a setting and the environment, then turns a message
 * into the bytes that carry it. ChooseNotify yields the NotifyChoice that notify() later hands to
 * NotificationBytes, which filters the text through NotifyText before framing it and, inside tmux,
 * wraps the finished sequence. An empty result means that nothing is written to the terminal.
 */
#include "platform/terminal/terminal_notifier.h"

#include <stdexcept>

#include "platform/codecs/utf8.h"

namespace bellwort {

namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kBel = "\x07";
constexpr std::string_view kSt = "\x1b\\";

bool Is(const std::optional<std::string>& value, std::string_view wanted) {
  return value && *value == wanted;
}

bool StartsWith(const std::optional<std::string>& value, std::string_view prefix) {
  return value && value->starts_with(prefix);
}

// The protocol the terminal is known to understand, or off.
NotifyProtocol KnownProtocol(const EnvironmentLookup& environment) {
  const std::optional<std::string> term = environment("TERM");
  const std::optional<std::string> program = environment("TERM_PROGRAM");
  // The order settles conflicts: with KITTY_WINDOW_ID and VTE_VERSION both set, OSC 99 is chosen.
  if (environment("KITTY_WINDOW_ID") || Is(term, "xterm-kitty")) return NotifyProtocol::kOsc99;
  if (Is(program, "iTerm.app") || Is(program, "WezTerm")) return NotifyProtocol::kOsc9;
  if (StartsWith(term, "foot") || Is(term, "wezterm")) return NotifyProtocol::kOsc9;
  if (environment("VTE_VERSION") || StartsWith(term, "rxvt-unicode")) {
    return NotifyProtocol::kOsc777;
  }
  return NotifyProtocol::kOff;
}

// The length of the well-formed UTF-8 character at the start of text, 0 when it is not one.
std::size_t CharacterLength(std::string_view text) {
  return DecodeUtf8(text).length;
}

}  // namespace

NotifyChoice ChooseNotify(std::string_view setting, const EnvironmentLookup& environment) {
  NotifyChoice choice;
  // Recorded whatever the setting, so an explicitly chosen osc9 is wrapped inside tmux too.
  choice.tmux = environment("TMUX").has_value();
  if (setting == "osc9") {
    choice.protocol = NotifyProtocol::kOsc9;
  } else if (setting == "osc777") {
    choice.protocol = NotifyProtocol::kOsc777;
  } else if (setting == "osc99") {
    choice.protocol = NotifyProtocol::kOsc99;
  } else if (setting == "off") {
    choice.protocol = NotifyProtocol::kOff;
  } else if (setting.empty() || setting == "auto") {
    // GNU screen keeps what it does not know to itself, or shows it as text.
    const bool screen = !choice.tmux && environment("STY").has_value();
    choice.protocol = screen ? NotifyProtocol::kOff : KnownProtocol(environment);
  } else {
    throw std::invalid_argument("BELLWORT_NOTIFY=" + std::string(setting) +
                                " is not auto, osc9, osc777, osc99 or off");
  }
  return choice;
}

std::string NotifyText(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = CharacterLength(text);
    if (length == 0) {
      // Only one byte goes, so decoding resumes at the next one and a good character right after a
      // bad byte is kept.
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    const auto lead = static_cast<unsigned char>(character[0]);
    const bool c0 = length == 1 && (lead < 0x20 || lead == 0x7F);
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8; C2 A0, the no-break space, is kept. U+009C is
    // itself a string terminator and could end the sequence inside the text.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (c0 || c1) continue;
    // Only kept bytes count. With 199 in out, a two-byte character would make 201, so the text
    // ends there, even if a one-byte character follows.
    if (out.size() + length > kMostNotifyBytes) break;
    out += character;
  }
  return out;
}

std::string NotificationBytes(const NotifyChoice& choice, std::string_view text) {
  const std::string safe = NotifyText(text);
  std::string sequence;
  switch (choice.protocol) {
    case NotifyProtocol::kOff: return {};
    case NotifyProtocol::kOsc9:
      sequence = std::string(kEsc) + "]9;" + safe + std::string(kBel);
      break;
    case NotifyProtocol::kOsc777:
      sequence = std::string(kEsc) + "]777;notify;Bellwort;" + safe + std::string(kBel);
      break;
    case NotifyProtocol::kOsc99:
      sequence = std::string(kEsc) + "]99;;" + safe + std::string(kSt);
      break;
  }
  if (!choice.tmux) return sequence;
  // tmux hands on what stands between "ESC P tmux;" and ST, every ESC in it doubled.
  std::string wrapped = std::string(kEsc) + "Ptmux;";
  for (const char c : sequence) {
    // The ST that closes an OSC 99 sequence becomes ESC ESC \, so tmux does not take it for the
    // end of the passthrough; the undoubled ST added last is that end.
    if (c == '\x1b') wrapped += '\x1b';
    wrapped += c;
  }
  return wrapped + std::string(kSt);
}

void TerminalNotifier::notify(std::string_view text) {
  const std::string bytes = NotificationBytes(choice_, text);
  if (!bytes.empty()) terminal_.writeControl(bytes);
}

}  // namespace bellwort
