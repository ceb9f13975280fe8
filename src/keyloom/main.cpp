// The menu definition editor program: the terminal platform around KEYLOOM.
#include <string>

#include "keyloom/keyloom.h"
#include "platform/program/terminal_program.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "keyloom",
      bellwort::kKeyloomVersion,
      "keyloom MENU-FILE",
      "Edits the menu definition file of the sysop menu: a title and twenty keys, each\nwith a "
      "description and a command line; creates the file when there is none.",
      "MENU-FILE  the menu definition file, for example BELLWORT.DEF.",
      "  0  ended with ESC (the file saved, or left as it was when the answer was No)\n"
      "  1  ended at a failure screen (no file named, or the file could not be read\n"
      "     or saved), or could not run: a bad or unknown setting, no terminal (the\n"
      "     message is on standard error)\n"
      "  128 + N  ended by signal N (the terminal is given back first, cleared)\n"};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  // The file name is the whole command tail, as the command processor would hand it over.
  const std::string commandTail = bellwort::CommandTail(argc, argv);
  return bellwort::RunOnTerminal("keyloom", argv[0], [&commandTail](bellwort::Platform& platform) {
    return bellwort::RunKeyloom(platform, commandTail);
  });
}
