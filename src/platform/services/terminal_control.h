// What the speaker and the notifier need of the terminal: raw control bytes (BEL, the VT bell
// pitch, a notification's sequence) and the tty descriptor for the console tone ioctls.
#pragma once

#include <string_view>

namespace bellwort {

class TerminalControl {
 public:
  virtual ~TerminalControl() = default;
  virtual void writeControl(std::string_view bytes) = 0;
  virtual int ttyDescriptor() const = 0;
};

}  // namespace bellwort
