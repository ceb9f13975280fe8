#include <cstdio>

#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{"bellwort", "bellwort [NODE-STATUS-FILE]",
                                   "The node monitor of a multi-node PCBoard board: the live node list, paging and\ncaller alerts, user records, caller logs and chat files, security levels, the\ncaller search list, the sysop menu and PCBoard's utilities. It reads BELLWORT.CFG\nfrom the current directory.",
                                   "NODE-STATUS-FILE  replaces line 3 of BELLWORT.CFG (the name of USERNET.DAT)."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  std::fprintf(stderr, "bellwort: not built yet\n");
  return 1;
}
