// The node monitor program: the terminal platform around the monitor's main loop.
#include <string>
#include <string_view>

#include "monitor/core/monitor_program.h"
#include "platform/program/key_check.h"
#include "platform/program/terminal_program.h"
#include "toolkit/program_info.h"

// Runs in stages, the first that applies deciding the exit status: an information request, then
// the key check, and otherwise the monitor itself inside RunOnTerminal. Only the last stage builds
// a command tail.
int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "bellwort",
      bellwort::kMonitorVersion,
      "bellwort [NODE-STATUS-FILE]\n       bellwort --check-keys",
      "The node monitor of a multi-node PCBoard board: the live node list, paging and\ncaller "
      "alerts, user records, caller logs and chat files, security levels, the\ncaller search list, "
      "the sysop menu and PCBoard's utilities. It reads\nBELLWORT.CFG from the current directory.",
      "NODE-STATUS-FILE  replaces line 3 of BELLWORT.CFG (the name of USERNET.DAT).\n"
      "--check-keys      shows the bytes the terminal sends for each key pressed and the\n"
      "                  key they are read as; ESC twice ends it.",
      "  0  ended with ESC, or the node status file was empty or gone from its name\n"
      "  1  could not run: a bad or unknown setting, no terminal, or a failure (the\n"
      "     message is on standard error)\n"
      "  2  BELLWORT.CFG could not be read (the configuration error screen)\n"
      "  3  the node status file could not be opened (the result error screen)\n"
      "  4  the node status file could no longer be reached (the lost-connection\n"
      "     screen)\n"
      "  128 + N  ended by signal N (the terminal is given back first, cleared):\n"
      "     SIGHUP 129, SIGINT 130, SIGTERM 143\n"};
  // AnswerInfoRequest hands back an exit status only when it has dealt with the arguments; an
  // empty result lets the start go on. It comes before RunOnTerminal, so its answer needs no
  // Platform.
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  // The option counts only as the sole argument: argc is 2 with it alone, and with a further word
  // the test fails and the arguments go on to CommandTail.
  if (argc == 2 && std::string_view(argv[1]) == "--check-keys") return bellwort::RunKeyCheck();
  const std::string commandTail = bellwort::CommandTail(argc, argv);
  // The lambda refers to commandTail in main's frame, so it may only be called while main is still
  // running. Its result is what RunMonitorProgram returns.
  return bellwort::RunOnTerminal(
      "bellwort", argv[0],
      [&](bellwort::Platform& platform) {
        return bellwort::RunMonitorProgram(platform, commandTail);
      },
      bellwort::DeviceUse::kTonesAndPrinter);
}
