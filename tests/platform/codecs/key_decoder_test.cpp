// The key decoder against the byte sequences real terminals send.
#include "platform/codecs/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bellwort {
namespace {

// Runs the bytes through a fresh decoder, in one feed or one feed per byte, and drains the queue
// until next() comes back empty. Both ways must give the same keys, which is how the tests show
// that read boundaries do not matter.
std::vector<Key> Decode(const std::string& bytes, bool byteByByte = false) {
  KeyDecoder decoder;
  if (byteByByte) {
    // std::string(1, c) carries its length, so a NUL byte reaches the decoder as one byte instead
    // of vanishing as an empty C string.
    for (char c : bytes) decoder.feed(std::string(1, c));
  } else {
    decoder.feed(bytes);
  }
  // Input that could still grow is held back until the decoder hears that no more is coming.
  // Without this call before the drain, a lone ESC would give no key here, and neither would ESC [
  // as Alt+[.
  decoder.endOfInput();
  std::vector<Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

// Turns keys into text so that a failed check prints readable numbers: Key::Char('a') gives "97 "
// and Key::Extended(45) gives "0/45 ". No keys give an empty text, which is what the dropped
// inputs are compared with. For a character key only the character is printed, so its scan code is
// not checked through this.
std::string Describe(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) {
    out += key.isExtended() ? "0/" + std::to_string(key.scan) : std::to_string(key.character);
    out += ' ';
  }
  return out;
}

// One sequence that must give exactly one key. The terminal and key names serve only as labels in
// failure messages; the decoder is never told which terminal is sending.
struct KeyCase {
  const char* terminal;
  const char* key;
  std::string bytes;
  Key expected;
};

// Being a std::string, it lets kEsc + "b" join at run time. Written inside one literal, "\x1b"
// followed by b would be read as a longer hex escape.
const std::string kEsc = "\x1b";

// Sequences as each terminal sends them (terminfo entries and captures of the real programs).
const std::vector<KeyCase>& TerminalCases() {
  // Built on the first call and shared by the tests that walk it. Since the decoder sees only
  // bytes, equal bytes must expect the same key under every terminal name: ESC O A is Up for
  // xterm, tmux and PuTTY's Ctrl+Up alike, and ESC [23~ is Shift+F1 for rxvt, PuTTY and the Linux
  // console. A new row must also be a complete sequence, because the rows are joined end to end in
  // one of the tests.
  static const std::vector<KeyCase> cases = {
      // xterm (VTE, Alacritty, foot and Windows Terminal send the same)
      {"xterm", "F1", kEsc + "OP", keys::F(1)},
      {"xterm", "F2", kEsc + "OQ", keys::F(2)},
      {"xterm", "F3", kEsc + "OR", keys::F(3)},
      {"xterm", "F4", kEsc + "OS", keys::F(4)},
      {"xterm", "F5", kEsc + "[15~", keys::F(5)},
      {"xterm", "F6", kEsc + "[17~", keys::F(6)},
      {"xterm", "F7", kEsc + "[18~", keys::F(7)},
      {"xterm", "F8", kEsc + "[19~", keys::F(8)},
      {"xterm", "F9", kEsc + "[20~", keys::F(9)},
      {"xterm", "F10", kEsc + "[21~", keys::F(10)},
      {"xterm", "Shift+F1", kEsc + "[1;2P", keys::ShiftF(1)},
      {"xterm", "Shift+F4", kEsc + "[1;2S", keys::ShiftF(4)},
      {"xterm", "Shift+F5", kEsc + "[15;2~", keys::ShiftF(5)},
      {"xterm", "Shift+F10", kEsc + "[21;2~", keys::ShiftF(10)},
      {"xterm", "Alt+F1", kEsc + "[1;3P", keys::AltF(1)},
      {"xterm", "Alt+F10", kEsc + "[21;3~", keys::AltF(10)},
      {"xterm", "Ctrl+F1", kEsc + "[1;5P", keys::CtrlF(1)},
      {"xterm", "Ctrl+F5", kEsc + "[15;5~", keys::CtrlF(5)},
      {"xterm", "Ctrl+F10", kEsc + "[21;5~", keys::CtrlF(10)},
      {"xterm", "Ctrl+Shift+F2 (Ctrl wins)", kEsc + "[1;6Q", keys::CtrlF(2)},
      {"xterm", "Alt+Shift+F6 (Alt wins)", kEsc + "[17;4~", keys::AltF(6)},
      {"xterm", "Ctrl+Alt+F7 (Alt wins)", kEsc + "[18;7~", keys::AltF(7)},
      {"xterm", "Ctrl+Alt+Shift+F3", kEsc + "[1;8R", keys::AltF(3)},
      {"xterm", "Up", kEsc + "[A", keys::Up},
      {"xterm", "Down", kEsc + "[B", keys::Down},
      {"xterm", "Right", kEsc + "[C", Key::Extended(keys::kRight)},
      {"xterm", "Left", kEsc + "[D", Key::Extended(keys::kLeft)},
      {"xterm", "Home", kEsc + "[H", keys::Home},
      {"xterm", "End", kEsc + "[F", keys::End},
      {"xterm", "Up (cursor keys mode)", kEsc + "OA", keys::Up},
      {"xterm", "Home (cursor keys mode)", kEsc + "OH", keys::Home},
      {"xterm", "End (cursor keys mode)", kEsc + "OF", keys::End},
      {"xterm", "PgUp", kEsc + "[5~", keys::PageUp},
      {"xterm", "PgDn", kEsc + "[6~", keys::PageDown},
      {"xterm", "Shift+Up", kEsc + "[1;2A", keys::Up},
      {"xterm", "Ctrl+Home", kEsc + "[1;5H", Key::Extended(119)},
      {"xterm", "Ctrl+End", kEsc + "[1;5F", Key::Extended(117)},
      {"xterm", "Ctrl+PgUp", kEsc + "[5;5~", Key::Extended(132)},
      {"xterm", "Alt+PgDn", kEsc + "[6;3~", Key::Extended(161)},
      {"xterm", "Alt+Down", kEsc + "[1;3B", Key::Extended(160)},
      {"xterm", "Delete", kEsc + "[3~", Key::Extended(keys::kDelete)},
      {"xterm", "Insert", kEsc + "[2~", Key::Extended(keys::kInsert)},
      {"xterm", "Shift+Tab", kEsc + "[Z", Key::Extended(15)},
      // GNOME Terminal and other VTE terminals
      {"VTE", "F1", kEsc + "OP", keys::F(1)},
      {"VTE", "F9", kEsc + "[20~", keys::F(9)},
      {"VTE", "Shift+F3", kEsc + "[1;2R", keys::ShiftF(3)},
      {"VTE", "Ctrl+F8", kEsc + "[19;5~", keys::CtrlF(8)},
      {"VTE", "Alt+F4", kEsc + "[1;3S", keys::AltF(4)},
      {"VTE", "Home", kEsc + "[H", keys::Home},
      {"VTE", "End", kEsc + "[F", keys::End},
      // kitty: modified F1-F4 as CSI 1;m P..S, F3 also as CSI 13 ~ with a modifier
      {"kitty", "F1", kEsc + "OP", keys::F(1)},
      {"kitty", "F5", kEsc + "[15~", keys::F(5)},
      {"kitty", "Shift+F1", kEsc + "[1;2P", keys::ShiftF(1)},
      {"kitty", "Shift+F3", kEsc + "[13;2~", keys::ShiftF(3)},
      {"kitty", "Ctrl+F10", kEsc + "[21;5~", keys::CtrlF(10)},
      {"kitty", "Alt+F2", kEsc + "[1;3Q", keys::AltF(2)},
      {"kitty", "PgDn", kEsc + "[6~", keys::PageDown},
      // konsole: SS3 carries the modifier for F1-F4
      {"konsole", "F2", kEsc + "OQ", keys::F(2)},
      {"konsole", "Shift+F1", kEsc + "O2P", keys::ShiftF(1)},
      {"konsole", "Alt+F3", kEsc + "O3R", keys::AltF(3)},
      {"konsole", "Ctrl+F4", kEsc + "O5S", keys::CtrlF(4)},
      {"konsole", "Shift+F7", kEsc + "[18;2~", keys::ShiftF(7)},
      {"konsole", "Home", kEsc + "OH", keys::Home},
      {"konsole", "End", kEsc + "OF", keys::End},
      // tmux panes
      {"tmux", "F1", kEsc + "OP", keys::F(1)},
      {"tmux", "F10", kEsc + "[21~", keys::F(10)},
      {"tmux", "Shift+F1", kEsc + "[1;2P", keys::ShiftF(1)},
      {"tmux", "Ctrl+F5", kEsc + "[15;5~", keys::CtrlF(5)},
      {"tmux", "Alt+F9", kEsc + "[20;3~", keys::AltF(9)},
      {"tmux", "Home", kEsc + "[1~", keys::Home},
      {"tmux", "End", kEsc + "[4~", keys::End},
      {"tmux", "PgUp", kEsc + "[5~", keys::PageUp},
      {"tmux", "Up", kEsc + "OA", keys::Up},
      // rxvt / urxvt: F1-F4 as 11~..14~, Shift as F11-F20, ^ for Ctrl, @ for Ctrl+Shift,
      // ESC before the sequence for Alt
      {"rxvt", "F1", kEsc + "[11~", keys::F(1)},
      {"rxvt", "F2", kEsc + "[12~", keys::F(2)},
      {"rxvt", "F3", kEsc + "[13~", keys::F(3)},
      {"rxvt", "F4", kEsc + "[14~", keys::F(4)},
      {"rxvt", "F5", kEsc + "[15~", keys::F(5)},
      {"rxvt", "F10", kEsc + "[21~", keys::F(10)},
      {"rxvt", "Shift+F1", kEsc + "[23~", keys::ShiftF(1)},
      {"rxvt", "Shift+F2", kEsc + "[24~", keys::ShiftF(2)},
      {"rxvt", "Shift+F3", kEsc + "[25~", keys::ShiftF(3)},
      {"rxvt", "Shift+F4", kEsc + "[26~", keys::ShiftF(4)},
      {"rxvt", "Shift+F5", kEsc + "[28~", keys::ShiftF(5)},
      {"rxvt", "Shift+F6", kEsc + "[29~", keys::ShiftF(6)},
      {"rxvt", "Shift+F7", kEsc + "[31~", keys::ShiftF(7)},
      {"rxvt", "Shift+F8", kEsc + "[32~", keys::ShiftF(8)},
      {"rxvt", "Shift+F9", kEsc + "[33~", keys::ShiftF(9)},
      {"rxvt", "Shift+F10", kEsc + "[34~", keys::ShiftF(10)},
      {"rxvt", "Ctrl+F1", kEsc + "[11^", keys::CtrlF(1)},
      {"rxvt", "Ctrl+F10", kEsc + "[21^", keys::CtrlF(10)},
      {"rxvt", "Ctrl+Shift+F1", kEsc + "[23^", keys::CtrlF(1)},
      {"rxvt", "Ctrl+Shift+F2 (@ form)", kEsc + "[12@", keys::CtrlF(2)},
      {"rxvt", "Alt+F1", kEsc + kEsc + "[11~", keys::AltF(1)},
      {"rxvt", "Alt+F10", kEsc + kEsc + "[21~", keys::AltF(10)},
      {"rxvt", "Alt+Ctrl+F5", kEsc + kEsc + "[15^", keys::AltF(5)},
      {"rxvt", "Home", kEsc + "[7~", keys::Home},
      {"rxvt", "End", kEsc + "[8~", keys::End},
      {"rxvt", "Shift+Home", kEsc + "[7$", keys::Home},
      {"rxvt", "Ctrl+Home", kEsc + "[7^", Key::Extended(119)},
      {"rxvt", "Shift+Up", kEsc + "[a", keys::Up},
      {"rxvt", "Ctrl+Down", kEsc + "Ob", Key::Extended(145)},
      {"rxvt", "Alt+Up", kEsc + kEsc + "[A", Key::Extended(152)},
      {"rxvt", "PgUp", kEsc + "[5~", keys::PageUp},
      // PuTTY in its default (ESC [n~) mode
      {"PuTTY", "F1", kEsc + "[11~", keys::F(1)},
      {"PuTTY", "F4", kEsc + "[14~", keys::F(4)},
      {"PuTTY", "F6", kEsc + "[17~", keys::F(6)},
      {"PuTTY", "Shift+F1", kEsc + "[23~", keys::ShiftF(1)},
      {"PuTTY", "Shift+F10", kEsc + "[34~", keys::ShiftF(10)},
      {"PuTTY", "Alt+F2", kEsc + kEsc + "[12~", keys::AltF(2)},
      {"PuTTY", "Home", kEsc + "[1~", keys::Home},
      {"PuTTY", "End", kEsc + "[4~", keys::End},
      {"PuTTY", "PgDn", kEsc + "[6~", keys::PageDown},
      {"PuTTY", "Down", kEsc + "[B", keys::Down},
      {"PuTTY", "Ctrl+Up (application form)", kEsc + "OA", keys::Up},
      // The Linux console
      {"linux", "F1", kEsc + "[[A", keys::F(1)},
      {"linux", "F2", kEsc + "[[B", keys::F(2)},
      {"linux", "F3", kEsc + "[[C", keys::F(3)},
      {"linux", "F4", kEsc + "[[D", keys::F(4)},
      {"linux", "F5", kEsc + "[[E", keys::F(5)},
      {"linux", "F6", kEsc + "[17~", keys::F(6)},
      {"linux", "F10", kEsc + "[21~", keys::F(10)},
      {"linux", "Shift+F1", kEsc + "[23~", keys::ShiftF(1)},
      {"linux", "Shift+F5", kEsc + "[28~", keys::ShiftF(5)},
      {"linux", "Shift+F10", kEsc + "[34~", keys::ShiftF(10)},
      {"linux", "Alt+F1 (meta sends escape)", kEsc + kEsc + "[[A", keys::AltF(1)},
      {"linux", "Home", kEsc + "[1~", keys::Home},
      {"linux", "End", kEsc + "[4~", keys::End},
      {"linux", "PgUp", kEsc + "[5~", keys::PageUp},
      {"linux", "PgDn", kEsc + "[6~", keys::PageDown},
      {"linux", "Left", kEsc + "[D", Key::Extended(keys::kLeft)},
  };
  return cases;
}

// Wrapping the expected key in a list of one makes a missing key or a stray extra one fail as well
// as a wrong one.
TEST(KeyDecoder, DecodesEachTerminalsFunctionAndNavigationKeys) {
  for (const KeyCase& c : TerminalCases()) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe({c.expected})) << c.terminal << " " << c.key;
  }
}

// With one byte per feed, every sequence passes through states that would be keys by themselves,
// such as ESC or ESC [. The decoder must hold these until the next byte settles them.
TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
  std::string all;
  std::vector<Key> expected;
  for (const KeyCase& c : TerminalCases()) {
    EXPECT_EQ(Describe(Decode(c.bytes, true)), Describe({c.expected}))
        << c.terminal << " " << c.key << " fed byte by byte";
    // Joins the rows in table order, with the expected keys kept in step, so the long run checks
    // that no sequence leaves state behind that alters the next one.
    all += c.bytes;
    expected.push_back(c.expected);
  }
  // Back to back, as a burst of keys arrives, whole and byte by byte.
  EXPECT_EQ(Describe(Decode(all)), Describe(expected));
  // The end of input is signalled once, after the last byte, so each key in the run has to be
  // completed by its own final byte.
  EXPECT_EQ(Describe(Decode(all, true)), Describe(expected));
}

// Covers ten keys, each plain and with eleven modifier values, by building the bytes and the
// expected code from small tables instead of listing each pair.
TEST(KeyDecoder, EveryFunctionKeyWithEveryModifierInTheXtermForm) {
  // F1 to F4 end in a letter after ESC O, while F5 to F10 use a number and a tilde. The numbers
  // skip 16, so they are listed and not computed from n.
  const std::vector<std::string> unmodified = {"OP",   "OQ",   "OR",   "OS",   "[15~",
                                               "[17~", "[18~", "[19~", "[20~", "[21~"};
  // The first four entries only hold places, so that index n - 1 fits both tables. F1 to F4 take
  // the letter form below and never read them.
  const std::vector<std::string> numbers = {"", "", "", "", "15", "17", "18", "19", "20", "21"};
  // The parameter is the number sent after the semicolon. firstCode is the extended code of F1
  // under that modifier, and F2 to F10 follow it without gaps.
  struct Modifier {
    int parameter;
    std::uint8_t firstCode;
  };
  // 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8): Alt (and Meta, read as Alt) wins over Ctrl, Ctrl
  // over Shift; 7 is Ctrl+Alt, 8 all three, 9 Meta alone, 10, 13 and 16 Meta with the others.
  const std::vector<Modifier> modifiers = {{2, 84},   {5, 94},   {3, 104}, {6, 94},
                                           {4, 104},  {7, 104},  {8, 104}, {9, 104},
                                           {10, 104}, {13, 104}, {16, 104}};
  for (int n = 1; n <= 10; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    EXPECT_EQ(Decode(kEsc + unmodified[i]), std::vector<Key>{keys::F(n)}) << "F" << n;
    for (const Modifier& m : modifiers) {
      const std::string parameter = std::to_string(m.parameter);
      // F2 with parameter 3 becomes ESC [1;3Q, and F7 with parameter 5 becomes ESC [18;5~. "PQRS"
      // is indexed only when n is at most 4, which keeps i within its four letters.
      const std::string bytes = n <= 4 ? kEsc + "[1;" + parameter + std::string(1, "PQRS"[i])
                                       : kEsc + "[" + numbers[i] + ";" + parameter + "~";
      // For F10 with Alt this is 104 + 10 - 1 = 113, and for F5 with Ctrl 94 + 5 - 1 = 98. The sum
      // is an int, hence the cast back to a byte.
      const Key expected = Key::Extended(static_cast<std::uint8_t>(m.firstCode + n - 1));
      EXPECT_EQ(Decode(bytes), std::vector<Key>{expected}) << "F" << n << " m=" << m.parameter;
    }
  }
}

// Unlike KeyCase, the expected side is a list: one input may give several keys, or none when it is
// dropped.
struct TextCase {
  const char* what;
  std::string bytes;
  std::vector<Key> expected;
};

// Checks what happens around the function keys: typed characters, ESC by itself or as the Alt
// prefix, UTF-8, malformed input and bracketed paste. Many rows for dropped input end in a plain
// letter, which proves that decoding picks up again right after the bad bytes and swallows nothing
// more.
TEST(KeyDecoder, TypedKeysEscapeAltAndPastedText) {
  // Some literals are split, as in "\x80" "b", because a hex escape would otherwise take the
  // following hex digit as its own. The NUL row gives its length of 3, since the text would end at
  // the NUL without it. In ESC ESC x the first ESC is a key and the second joins x as Alt+x, code
  // 45. In the paste row with ESC [A, 0x01 and ESC b, the ESCs and the control vanish and [, A and
  // b stay as typed characters.
  const std::vector<TextCase> cases = {
      {"printable ASCII",
       "aZ 9~",
       {Key::Char('a'), Key::Char('Z'), Key::Char(' '), Key::Char('9'), Key::Char('~')}},
      {"CR is Enter", "\r", {keys::Enter}},
      {"LF is Enter", "\n", {keys::Enter}},
      {"CR LF is one Enter", "\r\n", {keys::Enter}},
      {"two CRs are two Enters", "\r\r", {keys::Enter, keys::Enter}},
      {"DEL is Backspace", "\x7f", {keys::Backspace}},
      {"^H is Backspace", "\b", {keys::Backspace}},
      {"Tab", "\t", {keys::Tab}},
      {"Ctrl+A stays a character", "\x01", {Key::Char(1)}},
      {"NUL carries no key", std::string("\r\0x", 3), {keys::Enter, Key::Char('x')}},
      {"lone ESC after the wait", kEsc, {keys::Escape}},
      {"ESC ESC is two ESC keys", kEsc + kEsc, {keys::Escape, keys::Escape}},
      {"three ESCs", kEsc + kEsc + kEsc, {keys::Escape, keys::Escape, keys::Escape}},
      {"ESC ESC then a letter", kEsc + kEsc + "x", {keys::Escape, Key::Extended(45)}},
      {"Alt+x", kEsc + "x", {Key::Extended(45)}},
      {"Alt+X", kEsc + "X", {Key::Extended(45)}},
      {"Alt+a", kEsc + "a", {Key::Extended(30)}},
      {"Alt+1", kEsc + "1", {Key::Extended(120)}},
      {"Alt+0", kEsc + "0", {Key::Extended(129)}},
      {"Alt+! is Alt+1", kEsc + "!", {Key::Extended(120)}},
      {"Alt+=", kEsc + "=", {Key::Extended(131)}},
      {"Alt+[ when nothing follows", kEsc + "[", {Key::Extended(26)}},
      {"Alt+O when nothing follows", kEsc + "O", {Key::Extended(24)}},
      {"ESC then Alt+[", kEsc + kEsc + "[", {keys::Escape, Key::Extended(26)}},
      {"Alt+Backspace", kEsc + "\x7f", {Key::Extended(14)}},
      {"Alt+Enter", kEsc + "\r", {Key::Extended(28)}},
      {"ESC then Ctrl+A keeps both", kEsc + "\x01", {keys::Escape, Key::Char(1)}},
      {"UTF-8 e acute is 0x82", "\xc3\xa9", {Key::Char(0x82)}},
      {"UTF-8 box corner is 0xC9", "\xe2\x95\x94", {Key::Char(0xC9)}},
      {"UTF-8 no-break space is 0xFF", "\xc2\xa0", {Key::Char(0xFF)}},
      {"UTF-8 Greek beta is 0xE1", "\xce\xb2", {Key::Char(0xE1)}},
      {"smiley glyph is not a control", "\xe2\x98\xba", {}},
      {"unmappable emoji dropped",
       "a\xf0\x9f\x98\x80"
       "b",
       {Key::Char('a'), Key::Char('b')}},
      {"UTF-8 C1 control dropped",
       "\xc2\x9b"
       "A",
       {Key::Char('A')}},
      {"raw 8-bit CSI dropped",
       "\x9b"
       "A",
       {Key::Char('A')}},
      {"overlong UTF-8 dropped",
       "\xe0\x80\xaf"
       "b",
       {Key::Char('b')}},
      {"truncated UTF-8 dropped", "\xc3", {}},
      {"unknown sequence dropped", kEsc + "[99~x", {Key::Char('x')}},
      {"private reply dropped", kEsc + "[?1;2c" + "y", {Key::Char('y')}},
      {"sequence broken by a control", kEsc + "[1;\r", {keys::Enter}},
      {"truncated sequence dropped", kEsc + "[15", {}},
      {"endless sequence dropped", kEsc + "[" + std::string(40, '1') + "~z", {Key::Char('z')}},
      {"bracketed paste is typed text",
       kEsc + "[200~ab\r\nc" + kEsc + "[201~",
       {Key::Char('a'), Key::Char('b'), keys::Enter, Key::Char('c')}},
      {"pasted ESC, controls and keys are not keys",
       kEsc + "[200~a" + kEsc + "[A\x01" + kEsc + "b" + kEsc + "[201~" + "z",
       {Key::Char('a'), Key::Char('['), Key::Char('A'), Key::Char('b'), Key::Char('z')}},
      {"pasted UTF-8", kEsc + "[200~\xc3\xbc" + kEsc + "[201~", {Key::Char(0x81)}},
      {"lone ESC ends a paste that never ended",
       kEsc + "[200~ab" + kEsc,
       {Key::Char('a'), Key::Char('b'), keys::Escape}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.expected)) << c.what;
    // Fed singly, CR and LF arrive in separate reads and must still make one Enter, so the decoder
    // has to remember the CR between feeds. Split UTF-8 characters and paste markers are tested
    // the same way.
    EXPECT_EQ(Describe(Decode(c.bytes, true)), Describe(c.expected)) << c.what << " byte by byte";
  }
}

// On the Linux console the shift state tells Ctrl+F1..F10 from the plain keys it sends.
TEST(KeyDecoder, ConsoleShiftStateGivesTheModifiedFunctionKeys) {
  // The state is a set of bits that may be combined: 0x05 is Shift 0x01 with Control 0x04, and
  // 0x0C is Control 0x04 with Alt 0x08.
  struct Case {
    Key key;
    int shiftState;
    Key expected;
  } cases[] = {
      {keys::F(1), 0, keys::F(1)},
      {keys::F(1), 0x04, keys::CtrlF(1)},    // Control
      {keys::F(10), 0x40, keys::CtrlF(10)},  // left Control on its own
      {keys::F(5), 0x80, keys::CtrlF(5)},    // right Control on its own
      {keys::F(2), 0x01, keys::ShiftF(2)},
      {keys::F(3), 0x05, keys::CtrlF(3)},  // Ctrl wins over Shift
      {keys::F(4), 0x0C, keys::AltF(4)},   // Alt wins over Ctrl
      {keys::F(4), 0x02, keys::F(4)},      // AltGr alone is no modifier here
      {keys::ShiftF(1), 0x04, keys::ShiftF(1)},
      {keys::Home, 0x04, keys::Home},
      {Key::Char('a'), 0x04, Key::Char('a')},
  };
  // Only plain function keys are changed. Shift+F1 keeps its meaning even with Control held,
  // because its bytes already named a modifier, and Home and letters pass through as they are.
  for (const Case& c : cases) {
    EXPECT_EQ(WithConsoleShiftState(c.key, c.shiftState), c.expected)
        << Describe({c.key}) << "state " << c.shiftState;
  }
}

// Feeds without signalling the end of input, which Decode cannot show, to see what the decoder
// holds back while more bytes may still come.
TEST(KeyDecoder, HoldsAPossibleSequenceUntilTheWaitIsOver) {
  struct Case {
    const char* what;
    std::string bytes;
    bool waiting;
  };
  // ESC ESC must wait because it may begin an Alt key such as ESC ESC [11~. ESC x is settled at
  // once, as x starts no sequence, so Alt+x needs no wait.
  const std::vector<Case> cases = {
      {"lone ESC", kEsc, true},          {"ESC [", kEsc + "[", true},
      {"ESC [ 1 5", kEsc + "[15", true}, {"ESC O", kEsc + "O", true},
      {"ESC ESC", kEsc + kEsc, true},    {"UTF-8 lead", "\xc3", true},
      {"whole key", kEsc + "OP", false}, {"plain letter", "a", false},
      {"Alt+x", kEsc + "x", false},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.waiting(), c.waiting) << c.what;
    // In these rows the two states exclude each other: either the bytes are held and no key is
    // ready, or a key is ready and nothing is held.
    EXPECT_EQ(decoder.hasKey(), !c.waiting) << c.what;
  }
  // The rest arriving later completes the key rather than yielding ESC.
  KeyDecoder decoder;
  // The reads break inside the number 15, so its digits must be joined across feeds: 1, then 5;5,
  // then the tilde make ESC [15;5~, which is Ctrl+F5.
  decoder.feed(kEsc + "[1");
  decoder.feed("5;5");
  EXPECT_FALSE(decoder.hasKey());
  decoder.feed("~");
  EXPECT_EQ(decoder.next(), keys::CtrlF(5));
  // Once the key is complete nothing may stay pending, or the next byte would be read as part of
  // the old sequence.
  EXPECT_FALSE(decoder.waiting());
}

}  // namespace
}  // namespace bellwort
