// The configuration editor program: the terminal platform around SETWELL.
#include "platform/program/terminal_program.h"
#include "setwell/setwell.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "setwell",
      bellwort::kSetwellVersion,
      "setwell",
      "Edits BELLWORT.CFG in the current directory, the fourteen paths every Bellwort\nprogram "
      "reads; creates it with defaults when there is none.",
      "No arguments.",
      "  0  ended with ESC (the file saved, or left as it was when the answer was No)\n"
      "  1  ended at a failure screen (the file could not be read or saved),\n"
      "     or could not run: a bad or unknown setting, no terminal (the message is\n"
      "     on standard error)\n"
      "  128 + N  ended by signal N (the terminal is given back first, cleared)\n"};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  return bellwort::RunOnTerminal("setwell", argv[0], [](bellwort::Platform& platform) {
    return bellwort::RunSetwell(platform);
  });
}
