#include <cstdio>

#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{"findlst", "findlst",
                                   "Edits the caller search list named by line 8 of BELLWORT.CFG: ten caller names\nthe node monitor watches for; creates the list when there is none.",
                                   "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  std::fprintf(stderr, "findlst: not built yet\n");
  return 1;
}
