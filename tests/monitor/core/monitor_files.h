// Files of a small board for the monitor's tests: BELLWORT.CFG and a caller search list (from
// the state's tests) and a USERNET.DAT.
#pragma once

#include <array>
#include <map>
#include <string>

#include "monitor/nodemon/node_fixtures.h"
#include "monitor/state/state_files.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"

namespace bellwort::testing {

// A USERNET.DAT of idle nodes, with callers on some (on line, from BOSTON).
inline std::string NodeStatusFile(int nodes, const std::map<int, std::string>& callers = {}) {
  std::string bytes;
  for (int n = 1; n <= nodes; ++n) {
    const auto caller = callers.find(n);
    bytes += caller == callers.end() ? nodemon::Idle() : nodemon::Caller(caller->second);
  }
  return bytes;
}

}  // namespace bellwort::testing
