#include <cstdio>

#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{"setwell", "setwell",
                                   "Edits BELLWORT.CFG in the current directory, the fourteen paths every Bellwort\nprogram reads; creates it with defaults when there is none.",
                                   "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  std::fprintf(stderr, "setwell: not built yet\n");
  return 1;
}
