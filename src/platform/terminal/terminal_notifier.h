// Desktop notifications through the terminal's own escape sequences (BELLWORT_NOTIFY):
// OSC 9 (iTerm2, WezTerm, foot, Windows Terminal), OSC 777 (VTE terminals, urxvt) and OSC 99
// (kitty), wrapped in tmux's passthrough inside tmux. The terminal carries them to the desktop
// it runs on, which is the sysop's also over SSH.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/services.h"
#include "platform/services/terminal_control.h"

namespace bellwort {

enum class NotifyProtocol { kOff, kOsc9, kOsc777, kOsc99 };

struct NotifyChoice {
  NotifyProtocol protocol = NotifyProtocol::kOff;
  bool tmux = false;  // inside tmux: wrapped in its DCS passthrough
};

// The value of an environment variable, or nothing when it is unset or empty.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// BELLWORT_NOTIFY: auto (default, also when empty), osc9, osc777, osc99 or off. auto sends
// only where the terminal is known to understand it, judged by TERM_PROGRAM, VTE_VERSION,
// KITTY_WINDOW_ID and TERM, and nothing inside GNU screen. Throws std::invalid_argument for
// any other value.
NotifyChoice ChooseNotify(std::string_view setting, const EnvironmentLookup& environment);

// The text made safe to send: every C0 and C1 control, DEL and byte that is not part of
// well-formed UTF-8 left out, and at most kMostNotifyBytes bytes, cut between characters.
inline constexpr std::size_t kMostNotifyBytes = 200;
std::string NotifyText(std::string_view text);

// The bytes that carry the text; empty when the protocol is off.
std::string NotificationBytes(const NotifyChoice& choice, std::string_view text);

// The notifier of the real terminal, and of the test platform over recorded bytes.
class TerminalNotifier : public Notifier {
 public:
  explicit TerminalNotifier(TerminalControl& terminal, NotifyChoice choice = {})
      : terminal_(terminal), choice_(choice) {}
  void setChoice(NotifyChoice choice) { choice_ = choice; }
  void notify(std::string_view text) override;

 private:
  TerminalControl& terminal_;
  NotifyChoice choice_;
};

}  // namespace bellwort
