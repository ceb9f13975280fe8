// A shared library loaded while the program runs, for the services that only some settings
// need (CUPS for a spooler printer, ALSA for sound through a sound card): a program that
// chooses neither never loads them, and a machine without them still runs the programs.
#pragma once

#include <string>

namespace bellwort {

class SharedLibrary {
 public:
  // Loads the library by its soname; on failure the library is empty and error() says why.
  explicit SharedLibrary(const char* soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // Points function at the library's symbol of that name; false (and error() set) when the
  // library lacks it.
  template <class Function>
  bool bind(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(symbol(name));
    return function != nullptr;
  }

 private:
  void* symbol(const char* name);
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace bellwort
