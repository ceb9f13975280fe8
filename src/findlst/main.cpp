// The caller search list editor program: the terminal platform around FINDLST.
#include <cstdio>
#include <exception>

#include "findlst/findlst.h"
#include "platform/linux_platform.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "findlst", "findlst",
      "Edits the caller search list named by line 8 of BELLWORT.CFG: ten caller names\nthe node "
      "monitor watches for; creates the list when there is none.",
      "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  try {
    auto terminal = bellwort::LinuxPlatform::open(argv[0]);
    const int status = bellwort::RunFindlst(terminal->platform());
    terminal->close();
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "findlst: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "findlst: unexpected failure\n");
  }
  return 1;
}
