// The one exception of a run-time failure (a file that cannot be opened or read, a device
// that is not ready). Programs catch it at their recovery point; it never escapes main.
#pragma once

#include <stdexcept>
#include <string>

namespace bellwort {

class RuntimeFailure : public std::runtime_error {
 public:
  RuntimeFailure(int dosError, const std::string& what)
      : std::runtime_error(what), dosError_(dosError) {}
  int dosError() const { return dosError_; }

 private:
  int dosError_;
};

}  // namespace bellwort
