// The one exception of a run-time failure (a file that cannot be opened or read, a device
// that is not ready). Programs catch it at their recovery point; it never escapes main.
#pragma once

#include <stdexcept>
#include <string>

namespace bellwort {

class RuntimeFailure : public std::runtime_error {
 public:
  RuntimeFailure(int dosError, const std::string& what, std::string notice = {})
      : std::runtime_error(what), dosError_(dosError), notice_(std::move(notice)) {}
  int dosError() const { return dosError_; }
  // What the sysop is told about it once the program is back at its home screen; "" for the
  // failures that are handled in silence.
  const std::string& notice() const { return notice_; }
  // A command that was not started because it could not be used here (no display for a
  // program that needs one): nothing failed, so nothing is to be recovered from.
  virtual bool refused() const { return false; }

 private:
  int dosError_;
  std::string notice_;
};

class CommandRefused : public RuntimeFailure {
 public:
  explicit CommandRefused(const std::string& notice) : RuntimeFailure(0, notice, notice) {}
  bool refused() const override { return true; }
};

}  // namespace bellwort
