// The configuration editor program: the terminal platform around SETWELL, or, with
// --from-pcboard, BELLWORT.CFG set from a PCBOARD.DAT without a terminal.
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/codecs/escaped_text.h"
#include "platform/program/headless_platform.h"
#include "platform/program/terminal_program.h"
#include "setwell/from_pcboard.h"
#include "setwell/setwell.h"
#include "toolkit/program_info.h"

namespace {

// The headless platform stands in for the terminal here. The report is printed even when the
// status is not 0, so whatever it holds is shown ahead of the failure message.
int FromPcboard(const char* path) {
  try {
    auto headless = bellwort::HeadlessPlatform::open();
    const bellwort::FromPcboardResult result = bellwort::SetFromPcboard(headless->platform(), path);
    std::fputs(result.report.c_str(), stdout);
    if (result.status != 0) bellwort::ReportFailure("setwell", result.failure);
    return result.status;
  } catch (const std::exception& error) {
    // An exception ends here as a message on standard error, and control then falls through to the
    // final return of 1.
    bellwort::ReportFailure("setwell", error.what());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Statuses 0 and 1 in the last text describe what RunSetwell and FromPcboard return, so a change
  // there needs a change here.
  const bellwort::ProgramInfo info{
      "setwell",
      bellwort::kSetwellVersion,
      "setwell\n       setwell --from-pcboard PATH",
      "Edits BELLWORT.CFG in the current directory, the fourteen paths every Bellwort\nprogram "
      "reads; creates it with defaults when there is none.",
      "No arguments for the editor. --from-pcboard PATH sets BELLWORT.CFG without a\n"
      "terminal from a node's PCBOARD.DAT (a DOS name such as C:\\PCB\\NODE1\\PCBOARD.DAT\n"
      "through the drive mapping, or a Linux path): lines 3 to 7, 10 and 14 from the\n"
      "board's own settings, line 12 the directory PCBOARD.DAT is in, the other lines\n"
      "kept (the defaults for a new file). It prints each line it set, old and new.",
      "  0  ended with ESC (the file saved, or left as it was when the answer was No),\n"
      "     or --from-pcboard wrote BELLWORT.CFG\n"
      "  1  ended at a failure screen (the file could not be read or saved),\n"
      "     or could not run: a bad or unknown setting, no terminal, a PATH that is no\n"
      "     PCBOARD.DAT or lacks a line (the message is on standard error)\n"
      "  128 + N  ended by signal N (the terminal is given back first, cleared)\n"};
  // The test is whether there is a status, not whether it is 0, so an answered request with status
  // 0 also ends the program before any platform is opened.
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  if (argc >= 2 && std::strcmp(argv[1], "--from-pcboard") == 0) {
    // The count must be exactly 3: program, option and PATH. A missing PATH, or one with an
    // unquoted space that the shell splits in two, stops here with nothing read or written.
    if (argc != 3) {
      std::fputs("setwell: --from-pcboard takes one PATH, the node's PCBOARD.DAT\n", stderr);
      return 1;
    }
    return FromPcboard(argv[2]);
  }
  // RunSetwell's status is handed back through the lambda.
  return bellwort::RunOnTerminal("setwell", argv[0], [](bellwort::Platform& platform) {
    return bellwort::RunSetwell(platform);
  });
}
