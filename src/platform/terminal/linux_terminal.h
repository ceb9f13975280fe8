// The controlling terminal as the PC's screen and keyboard: raw mode, the renderer's frames
// written in one write() each, keys decoded as they arrive, and the terminal given back as it
// was on every way out (the end, a child program, any signal that ends the program, a crash).
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/codecs/key_decoder.h"
#include "platform/codecs/renderer.h"
#include "platform/files/unique_fd.h"
#include "platform/services/services.h"
#include "platform/services/terminal_control.h"

namespace bellwort {

class LinuxTerminal : public Display, public Keyboard, public TerminalControl {
 public:
  // Opens /dev/tty; the terminal is not touched until start(). Throws std::runtime_error
  // without a terminal.
  LinuxTerminal();
  // The same on a terminal already open (a pseudo-terminal in tests); takes the descriptor.
  explicit LinuxTerminal(int ttyDescriptor);
  ~LinuxTerminal() override;
  LinuxTerminal(const LinuxTerminal&) = delete;
  LinuxTerminal& operator=(const LinuxTerminal&) = delete;

  // How long a lone ESC waits for the rest of a key (BELLWORT_ESC_MS); 50 ms unless set.
  void setEscWait(int milliseconds) { escMs_ = milliseconds; }
  // Raw mode, the restoring signal handlers, and the terminal cleared.
  void start();
  // Draws what is left to draw and gives the terminal back with the cursor where the memory
  // has it, so the shell's prompt comes there and the screen stays visible.
  void finish(VideoMemory& memory);

  int rows() const override;
  void present(VideoMemory& memory) override;
  void suspend() override;
  void resume() override;
  void showingLastScreen() override { lastScreen_ = true; }

  std::optional<Key> poll() override;
  std::optional<Key> wait(int timeoutMs) override;

  void writeControl(std::string_view bytes) override;
  int ttyDescriptor() const override { return tty_.get(); }

 private:
  using Clock = std::chrono::steady_clock;

  void enterRawMode();
  void leaveRawMode();
  void release();
  // Makes this program's process group the terminal's foreground again, if it was before.
  void takeForegroundBack();
  void writeAll(std::string_view bytes);
  // Reads what the tty holds now; false when it has hung up.
  bool readInput();
  void handleResize();
  // After a stop and continue: raw mode, the modes and a full drawing again.
  void takeBackAfterStop();
  void readSize(int& columns, int& rows) const;
  // Settles a held sequence once the ESC wait has passed since its last byte.
  void settleHeldInput();
  int escRemainingMs() const;
  // The next decoded key, after those already taken from the decoder.
  std::optional<Key> nextKey();
  // The next key the program may act on: none while the too-small notice stands.
  std::optional<Key> acceptedKey();
  // The Linux console's shift state now, or -1 on any other terminal.
  int consoleShiftState() const;

  UniqueFd tty_;
  termios saved_{};
  bool started_ = false;
  bool raw_ = false;
  bool foreground_ = false;  // the terminal's foreground when it was handed to a child
  int escMs_ = 50;
  Renderer renderer_;
  KeyDecoder decoder_;
  Clock::time_point lastInput_{};
  bool linuxConsole_ = false;
  std::deque<Key> decoded_;
  VideoMemory* lastMemory_ = nullptr;
  bool lastScreen_ = false;  // the program ends on the screen it shows
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
};

// BELLWORT_ESC_MS: how long a lone ESC waits for the rest of a key, 0 to 10000 ms; any other
// text is std::invalid_argument.
int EscWaitMilliseconds(std::string_view setting);

}  // namespace bellwort
