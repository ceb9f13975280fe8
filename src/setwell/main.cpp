// The configuration editor program: the terminal platform around SETWELL.
#include <cstdio>
#include <exception>

#include "platform/linux_platform.h"
#include "setwell/setwell.h"
#include "toolkit/program_info.h"

int main(int argc, char** argv) {
  const bellwort::ProgramInfo info{
      "setwell", "setwell",
      "Edits BELLWORT.CFG in the current directory, the fourteen paths every Bellwort\nprogram "
      "reads; creates it with defaults when there is none.",
      "No arguments."};
  if (auto status = bellwort::AnswerInfoRequest(info, argc, argv)) return *status;
  try {
    auto terminal = bellwort::LinuxPlatform::open(argv[0]);
    const int status = bellwort::RunSetwell(terminal->platform());
    terminal->close();
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "setwell: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "setwell: unexpected failure\n");
  }
  return 1;
}
