// The caller search list editor program: the terminal platform around FINDLST.
#include "findlst/findlst.h"
#include "platform/terminal_program.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "findlst", "findlst",
      "Edits the caller search list named by line 8 of BELLWORT.CFG: ten caller names\nthe node "
      "monitor watches for; creates the list when there is none.",
      "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  return bellwort::RunOnTerminal("findlst", argv[0], [](bellwort::Platform& platform) {
    return bellwort::RunFindlst(platform);
  });
}
