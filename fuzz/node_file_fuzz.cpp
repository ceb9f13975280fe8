// The node status file in both layouts: any bytes give a table of nodes, each decoded to
// texts of their fixed widths; a table that holds only some nodes decodes those as the
// whole table does.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "monitor/nodemon/node_status_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bellwort;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const NodeFileShape shape = DetectNodeFileShape(file, static_cast<std::int64_t>(size));
  fuzz::Require(shape.byteSize() <= size || shape.nodes == 0, "a shape reaches past the file");
  NodeTable table(shape);
  table.fill(file);
  for (int n = 0; n <= table.count() + 1 && n <= 300; ++n) {
    const NodeStatus node = table.node(n);
    fuzz::Require(node.statusText.size() == kStatusTextWidth, "status text width");
    fuzz::Require(node.callerText.size() == kCallerTextWidth, "caller text width");
    table.statusCode(n);
    table.callerName(n);
  }
  // A window and two single nodes, taken from the file's size.
  NodeTable some(shape, NodeHolding::kAsAsked);
  const int from = static_cast<int>(size % 7);
  const int to = from + static_cast<int>(size % 23);
  const int also[] = {1, static_cast<int>(size % 301), table.count() + 1};
  some.hold(from, to, also);
  some.fill(file);
  for (int n = 0; n <= table.count() + 1 && n <= 300; ++n) {
    const bool asked = (n >= from && n <= to) || n == also[0] || n == also[1];
    if (!asked || n < 1 || n > table.count()) continue;
    const NodeStatus held = some.node(n);
    const NodeStatus whole = table.node(n);
    fuzz::Require(held.statusText == whole.statusText && held.callerText == whole.callerText &&
                      held.statusCode == whole.statusCode && held.operation == whole.operation &&
                      held.message == whole.message && held.up == whole.up &&
                      held.attention == whole.attention &&
                      some.callerName(n) == table.callerName(n),
                  "a held node decodes as in the whole table");
  }
  if (size >= static_cast<std::size_t>(kNodeRecordSize)) {
    const NodeStatus first = DecodeRecord53(file.substr(0, kNodeRecordSize));
    fuzz::Require(first.statusText.size() == kStatusTextWidth, "53-byte status text width");
  }
  DecodePcboard15Record(file, size % 2 == 0, size % 3 == 0);
  return 0;
}
