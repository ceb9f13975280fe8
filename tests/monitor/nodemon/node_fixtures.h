// Building USERNET.DAT boards of either layout for the node monitor's tests, and a rig that
// runs the monitor on the test platform against one.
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

// What a node shows, written in either layout: code is the 53-byte status code, and its first
// byte the 15.x status letter (a blank when empty).
struct NodeFields {
  std::string code;
  bool up = true;
  std::string name;
  std::string city;
  std::string operation;  // 15.x only
  std::string message;    // 15.x only
};

inline std::string Record53(const NodeFields& node) {
  return NodeRecord(node.code, node.up ? "01" : "  ", node.name, node.city);
}

// A 15.x text field: the text, its NUL, then bytes a writer left behind, never to be shown.
inline std::string NulEnded(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  if (field.size() < width) field += '\0';
  while (field.size() < width) field += static_cast<char>('#' + field.size() % 5);
  return field;
}

inline void PutWord(std::string& bytes, std::size_t offset, unsigned value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// One 15.x record; bytes past the known 189 are filled with 'x'.
inline std::string Record15(const NodeFields& node, std::size_t sizeOfRec = 189) {
  std::string record;
  record += node.code.empty() ? ' ' : node.code[0];
  record += '\0';                  // no mail waiting
  record += std::string(2, '\0');  // no pager
  record += NulEnded(node.name, 26);
  record += NulEnded(node.city, 25);
  record += NulEnded(node.operation, 49);
  record += NulEnded(node.message, 80);
  record += '\0';                  // channel
  record += std::string(4, '\0');  // last update
  record.resize(sizeOfRec, 'x');
  return record;
}

// A 15.x file: header, attention bits (clear), up bits, records.
inline std::string Board15(const std::vector<NodeFields>& nodes, std::size_t sizeOfRec = 189,
                           unsigned version = 150) {
  const std::size_t mapBytes = (nodes.size() + 7) / 8;
  std::string bytes(6 + 2 * mapBytes, '\0');
  PutWord(bytes, 0, version);
  PutWord(bytes, 2, static_cast<unsigned>(nodes.size()));
  PutWord(bytes, 4, static_cast<unsigned>(sizeOfRec));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].up) bytes[6 + mapBytes + i / 8] |= static_cast<char>(1 << (i % 8));
  }
  for (const NodeFields& node : nodes) bytes += Record15(node, sizeOfRec);
  return bytes;
}

inline std::string Board53(const std::vector<NodeFields>& nodes) {
  std::string bytes;
  for (const NodeFields& node : nodes) bytes += Record53(node);
  return bytes;
}

// Idle nodes, every one running.
inline std::vector<NodeFields> IdleNodes(int count) {
  return std::vector<NodeFields>(static_cast<std::size_t>(count));
}

// The same board in each layout, for checks that must hold on both.
struct Layout {
  const char* name;
  std::string (*write)(const std::vector<NodeFields>&);
};
inline std::string WriteBoard15(const std::vector<NodeFields>& nodes) {
  return Board15(nodes);
}
inline const Layout kLayouts[] = {{"53-byte records", Board53}, {"15.x", WriteBoard15}};

inline constexpr const char* kBoardFile = "USERNET.DAT";

struct MonitorRig {
  explicit MonitorRig(int rows = 25) : fake(rows) {
    values.config.line(3) = "C:\\USERNET.DAT";
    values.callerSearchSwitch = false;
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
