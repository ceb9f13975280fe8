#include "monitor/core/monitor_program.h"

#include "monitor/core/program_values.h"
#include "toolkit/failure.h"

namespace bellwort {

int RunMonitorProgram(Platform& platform, const std::string& commandTail) {
  ProgramValues values;
  try {
    ReadConfiguration(platform, values.config);
    ApplyCommandLineOverride(values.config, commandTail);
  } catch (const RuntimeFailure&) {
    ShowConfigurationError(platform);
    return 1;
  }
  return 0;
}

}  // namespace bellwort
