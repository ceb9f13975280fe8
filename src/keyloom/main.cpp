#include <cstdio>

#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{"keyloom", "keyloom MENU-FILE",
                                   "Edits the menu definition file of the sysop menu: a title and twenty keys, each\nwith a description and a command line; creates the file when there is none.",
                                   "MENU-FILE  the menu definition file, for example BELLWORT.DEF."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  std::fprintf(stderr, "keyloom: not built yet\n");
  return 1;
}
