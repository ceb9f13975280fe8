// Desktop notifications through the terminal: which protocol each setting and terminal gets,
// the bytes of each, and that no control byte of a text ever reaches the terminal.
#include "platform/terminal/terminal_notifier.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace bellwort {
namespace {

// The lookup keeps its own copy of the map, so it outlives a temporary such as the one in
// Environment({}). An empty value is reported as unset, just like a missing name.
EnvironmentLookup Environment(const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end() || found->second.empty()) return std::nullopt;
    return found->second;
  };
}

TEST(ChooseNotify, EachSettingAndTerminal) {
  using P = NotifyProtocol;
  struct Case {
    const char* what;
    std::string setting;
    // Inside tmux, TERM_PROGRAM and TERM name tmux itself, so VTE_VERSION is what still points to
    // the outer terminal and gives kOsc777. The same VTE_VERSION with STY set gives kOff.
    std::map<std::string, std::string> environment;
    P protocol;
    // Expected apart from the protocol: with TMUX set it is true even when auto finds no protocol,
    // and a forced osc99 reports it too.
    bool tmux;
  } cases[] = {
      {"auto, iTerm2",
       "auto",
       {{"TERM_PROGRAM", "iTerm.app"}, {"TERM", "xterm-256color"}},
       P::kOsc9,
       false},
      {"unset is auto", "", {{"TERM_PROGRAM", "WezTerm"}}, P::kOsc9, false},
      {"auto, wezterm over SSH", "auto", {{"TERM", "wezterm"}}, P::kOsc9, false},
      {"auto, foot", "auto", {{"TERM", "foot"}}, P::kOsc9, false},
      {"auto, foot-extra over SSH", "auto", {{"TERM", "foot-extra"}}, P::kOsc9, false},
      {"auto, kitty by its window",
       "auto",
       {{"KITTY_WINDOW_ID", "1"}, {"TERM", "xterm-256color"}},
       P::kOsc99,
       false},
      {"auto, kitty over SSH", "auto", {{"TERM", "xterm-kitty"}}, P::kOsc99, false},
      {"auto, VTE",
       "auto",
       {{"VTE_VERSION", "7006"}, {"TERM", "xterm-256color"}},
       P::kOsc777,
       false},
      {"auto, urxvt", "auto", {{"TERM", "rxvt-unicode-256color"}}, P::kOsc777, false},
      {"auto, plain xterm: nothing", "auto", {{"TERM", "xterm-256color"}}, P::kOff, false},
      {"auto, Linux console: nothing", "auto", {{"TERM", "linux"}}, P::kOff, false},
      {"auto, nothing known", "auto", {}, P::kOff, false},
      {"auto inside tmux in a VTE terminal",
       "auto",
       {{"TMUX", "/tmp/tmux-1000/default,1,0"},
        {"TERM_PROGRAM", "tmux"},
        {"TERM", "tmux-256color"},
        {"VTE_VERSION", "7006"}},
       P::kOsc777,
       true},
      {"auto inside tmux, outer terminal unknown",
       "auto",
       {{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"TERM_PROGRAM", "tmux"}, {"TERM", "screen"}},
       P::kOff,
       true},
      {"auto inside GNU screen: nothing",
       "auto",
       {{"STY", "123.pts-0.host"}, {"TERM", "screen"}, {"VTE_VERSION", "7006"}},
       P::kOff,
       false},
      {"osc9 wherever", "osc9", {{"TERM", "linux"}}, P::kOsc9, false},
      {"osc777 wherever", "osc777", {}, P::kOsc777, false},
      {"osc99 inside tmux", "osc99", {{"TMUX", "x"}}, P::kOsc99, true},
      {"off in iTerm2", "off", {{"TERM_PROGRAM", "iTerm.app"}}, P::kOff, false},
  };
  for (const Case& c : cases) {
    const NotifyChoice choice = ChooseNotify(c.setting, Environment(c.environment));
    EXPECT_EQ(choice.protocol, c.protocol) << c.what;
    EXPECT_EQ(choice.tmux, c.tmux) << c.what;
  }
}

TEST(ChooseNotify, AnyOtherValueIsRefused) {
  // Settings match exactly: capitals, a bare prefix, the number alone or a trailing space are
  // refused instead of falling back to auto, which the empty setting does.
  for (const char* setting : {"on", "OSC9", "osc", "9", "auto "}) {
    EXPECT_THROW(ChooseNotify(setting, Environment({})), std::invalid_argument) << setting;
  }
  try {
    ChooseNotify("yes", Environment({}));
  } catch (const std::invalid_argument& refusal) {
    EXPECT_STREQ(refusal.what(), "BELLWORT_NOTIFY=yes is not auto, osc9, osc777, osc99 or off");
  }
}

TEST(NotifyText, LeavesOutEveryControlAndBrokenUtf8) {
  struct Case {
    const char* what;
    // Some literals are split because \x takes every hex digit that follows: \x07 directly before
    // B would be read as the single byte 7B.
    std::string text;
    // Controls go as whole characters: C2 9B is U+009B and loses both bytes, while C2 A0 lies just
    // above the C1 range and stays. Printable bytes after a removed ESC remain as plain text.
    std::string safe;
  } cases[] = {
      {"plain", "Bellwort: JANE DOE", "Bellwort: JANE DOE"},
      {"C0 controls, ESC and DEL",
       "A\x1B]0;x\x07"
       "B\x01\x1F\x7F\tC\r\nD",
       "A]0;xBCD"},
      {"C1 controls as UTF-8",
       "A\xC2\x9B"
       "2J\xC2\x9D"
       "B\xC2\x80\xC2\x9F"
       "C",
       "A2JBC"},
      {"C1 controls as raw bytes",
       "A\x9B"
       "2J\x9D"
       "B\x9C",
       "A2JB"},
      {"UTF-8 beyond the controls kept", "J\xC3\xBCRGEN \xC2\xA0\xE2\x86\x90\xF0\x9F\x94\x94",
       "J\xC3\xBCRGEN \xC2\xA0\xE2\x86\x90\xF0\x9F\x94\x94"},
      {"overlong ESC",
       "A\xC0\x9B"
       "B\xE0\x80\x9B"
       "C",
       "ABC"},
      {"a surrogate",
       "A\xED\xA0\x80"
       "B",
       "AB"},
      {"cut short", "AB\xE2\x86", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(NotifyText(c.text), c.safe) << c.what;
}

TEST(NotifyText, LimitsTheLengthBetweenCharacters) {
  EXPECT_EQ(NotifyText(std::string(500, 'x')), std::string(kMostNotifyBytes, 'x'));
  // Two-byte characters: the last that fits whole is kept, never half of one.
  std::string umlauts;
  // These make 300 bytes, and the leading x puts each character at an odd offset. The last one
  // would straddle the even limit, so it is dropped whole and the result ends one byte short.
  for (int i = 0; i < 150; ++i) umlauts += "\xC3\xBC";
  const std::string cut = NotifyText("x" + umlauts);
  EXPECT_EQ(cut.size(), kMostNotifyBytes - 1);
  EXPECT_EQ(cut, "x" + umlauts.substr(0, kMostNotifyBytes - 1 - 1));
}

TEST(NotificationBytes, EachProtocolPlainAndInsideTmux) {
  // The text goes in raw, so NotificationBytes has to filter it itself; otherwise the BEL would
  // end an OSC 9 or OSC 777 sequence early.
  const std::string text = "Bellwort: A\x1B[31mB\x07 logged on to node 3";
  const std::string safe = "Bellwort: A[31mB logged on to node 3";
  struct Case {
    NotifyChoice choice;
    std::string bytes;
  } cases[] = {
      {{NotifyProtocol::kOsc9, false}, "\x1B]9;" + safe + "\x07"},
      {{NotifyProtocol::kOsc777, false}, "\x1B]777;notify;Bellwort;" + safe + "\x07"},
      {{NotifyProtocol::kOsc99, false}, "\x1B]99;;" + safe + "\x1B\\"},
      {{NotifyProtocol::kOsc9, true}, "\x1BPtmux;\x1B\x1B]9;" + safe + "\x07\x1B\\"},
      {{NotifyProtocol::kOsc777, true},
       "\x1BPtmux;\x1B\x1B]777;notify;Bellwort;" + safe + "\x07\x1B\\"},
      {{NotifyProtocol::kOsc99, true}, "\x1BPtmux;\x1B\x1B]99;;" + safe + "\x1B\x1B\\\x1B\\"},
      {{NotifyProtocol::kOff, false}, ""},
      {{NotifyProtocol::kOff, true}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NotificationBytes(c.choice, text), c.bytes) << c.bytes;
}

}  // namespace
}  // namespace bellwort
