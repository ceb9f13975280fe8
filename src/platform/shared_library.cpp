/*
 * Loads a library at run time and looks up its symbols, keeping the reason for a failure in error_
 * instead of throwing.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace bellwort {

SharedLibrary::SharedLibrary(const char* soname) {
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    error_ = why != nullptr ? why : std::string(soname) + ": cannot be loaded";
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) {
  // In glibc a null handle is RTLD_DEFAULT, so dlsym would search the whole process.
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
