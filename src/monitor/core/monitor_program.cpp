/*
 * Runs start-up and then the main loop on one ProgramValues, and turns a failed start-up, the
 * loop's result or a ProgramEnd thrown from the loop into the exit status.
 */
#include "monitor/core/monitor_program.h"

#include "monitor/core/main_loop.h"
#include "monitor/state/program_end.h"
#include "monitor/state/program_values.h"

namespace bellwort {

int RunMonitorProgram(Platform& platform, const std::string& commandTail) {
  ProgramValues values;
  if (!StartMonitor(platform, commandTail, values)) return exit_status::kConfigurationError;
  try {
    return RunMainLoop(platform, values);
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  }
}

}  // namespace bellwort
