// The caller search list editor program: the terminal platform around FINDLST.
#include "findlst/findlst.h"
#include "platform/program/terminal_program.h"
#include "toolkit/program_info.h"

// The editor itself gets no arguments: argc and argv serve the information request, and argv[0]
// goes to the terminal set-up.
int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "findlst",
      bellwort::kFindlstVersion,
      "findlst",
      "Edits the caller search list named by line 8 of BELLWORT.CFG: ten caller names\nthe node "
      "monitor watches for; creates the list when there is none.",
      "No arguments.",
      "  0  ended with ESC (the file saved, or left as it was when the answer was No)\n"
      "  1  ended at a failure screen (the file could not be read or saved),\n"
      "     or could not run: a bad or unknown setting, no terminal (the message is\n"
      "     on standard error)\n"
      "  128 + N  ended by signal N (the terminal is given back first, cleared)\n"};
  // Comes before RunOnTerminal, so a request such as --version ends the program without starting
  // the editor.
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  // The lambda hands back RunFindlst's 0 or 1, the first two statuses listed above.
  return bellwort::RunOnTerminal("findlst", argv[0], [](bellwort::Platform& platform) {
    return bellwort::RunFindlst(platform);
  });
}
