// The menu definition editor program: the terminal platform around KEYLOOM.
#include <cstdio>
#include <exception>
#include <string>

#include "keyloom/keyloom.h"
#include "platform/linux_platform.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "keyloom", "keyloom MENU-FILE",
      "Edits the menu definition file of the sysop menu: a title and twenty keys, each\nwith a "
      "description and a command line; creates the file when there is none.",
      "MENU-FILE  the menu definition file, for example BELLWORT.DEF."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  // The file name is the whole command tail, as the command processor would hand it over.
  std::string commandTail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandTail += ' ';
    commandTail += argv[i];
  }
  try {
    auto terminal = bellwort::LinuxPlatform::open(argv[0]);
    const int status = bellwort::RunKeyloom(terminal->platform(), commandTail);
    terminal->close();
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "keyloom: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "keyloom: unexpected failure\n");
  }
  return 1;
}
