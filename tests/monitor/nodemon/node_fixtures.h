// Building USERNET.DAT boards for the node monitor's tests, and a rig that runs the monitor
// on the test platform against one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "monitor/nodemon/node_monitor.h"
#include "monitor/state/program_values.h"
#include "testkit/fake_platform.h"

namespace bellwort::testing::nodemon {

inline std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// One 53-byte record; each field is padded with blanks to its width.
inline std::string NodeRecord(std::string_view code = "", std::string_view active = "01",
                              std::string_view name = "", std::string_view city = "") {
  return Padded(code, 2) + Padded(active, 2) + Padded(name, 25) + Padded(city, 24);
}

// A node with nobody on.
inline std::string Idle() {
  return NodeRecord("", "01");
}

inline std::string Caller(std::string_view name, std::string_view code = "O",
                          std::string_view city = "BOSTON") {
  return NodeRecord(code, "01", name, city);
}

inline std::string Board(int nodes) {
  std::string bytes;
  for (int n = 0; n < nodes; ++n) bytes += Idle();
  return bytes;
}

// Node n (from 1) of a board replaced by a record.
inline std::string WithNode(std::string board, int node, const std::string& record) {
  board.replace(static_cast<std::size_t>(node - 1) * 53, 53, record);
  return board;
}

inline constexpr const char* kBoardFile = "USERNET.DAT";

struct MonitorRig {
  explicit MonitorRig(int rows = 25) : fake(rows) {
    values.config.line(3) = "C:\\USERNET.DAT";
    values.callerSearchSwitch = -1;
  }

  void writeBoard(const std::string& bytes) { fake.writeFile(kBoardFile, bytes); }
  void push(Key key) { fake.keys.push(key); }
  void wait(double seconds) { fake.keys.push(Advance{seconds}); }
  void then(Action action) { fake.keys.push(std::move(action)); }

  int run() { return RunNodeMonitor(fake.platform(), values); }
  VideoMemory& video() { return fake.video(); }

  FakePlatform fake;
  ProgramValues values;
};

}  // namespace bellwort::testing::nodemon
