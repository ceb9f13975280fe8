// The configuration editor program: the terminal platform around SETWELL.
#include "platform/terminal_program.h"
#include "setwell/setwell.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "setwell", "setwell",
      "Edits BELLWORT.CFG in the current directory, the fourteen paths every Bellwort\nprogram "
      "reads; creates it with defaults when there is none.",
      "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  return bellwort::RunOnTerminal("setwell", argv[0], [](bellwort::Platform& platform) {
    return bellwort::RunSetwell(platform);
  });
}
