#include "platform/devices/shared_library.h"

#include <dlfcn.h>

namespace bellwort {

SharedLibrary::SharedLibrary(const char* soname) {
  // Never unmapped, even after the close: a library's own state (libcups keeps some for the
  // whole process) stays valid until the program ends.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    error_ = why != nullptr ? why : std::string(soname) + ": cannot be loaded";
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) {
    const char* why = ::dlerror();
    error_ = why != nullptr ? why : std::string(name) + ": not found";
  }
  return address;
}

}  // namespace bellwort
