// The frame every program's main() shares.
#include "platform/program/terminal_program.h"

#include <cstdio>
#include <exception>

#include "platform/codecs/escaped_text.h"
#include "platform/program/linux_platform.h"

namespace bellwort {

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  // Starts at 1 to skip the program name; the arguments "a" and "b c" give "a b c", so the
  // boundaries between them are lost.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

int RunOnTerminal(const char* name, const char* argv0, const std::function<int(Platform&)>& program,
                  DeviceUse use) {
  try {
    // Lives inside the try block, so unwinding destroys it and gives the terminal back before a
    // handler prints.
    auto terminal = LinuxPlatform::open(argv0, use);
    const int status = program(terminal->platform());
    terminal->close();
    return status;
  } catch (const std::exception& error) {
    ReportFailure(name, error.what());
  } catch (...) {
    ReportFailure(name, "unexpected failure");
  }
  return 1;
}

}  // namespace bellwort
