// Thrown to end the monitor program from deep inside a screen (lost connection, an empty
// node status file): caught by the program's outermost frame, which returns the status.
#pragma once

namespace bellwort {

struct ProgramEnd {
  int exitStatus = 0;
};

}  // namespace bellwort
