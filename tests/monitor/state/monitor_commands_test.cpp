#include "monitor/state/monitor_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace bellwort {
namespace {

// Every key starts one command, every command has one key and one result, and the results
// run from -1 to -23 without a gap, so that no result falls on the result error screen.
TEST(MonitorCommands, KeysAndResultsAreEachUsedOnce) {
  std::set<std::pair<int, int>> keys;
  std::set<int> results;
  for (const MonitorCommandRow& row : kMonitorCommands) {
    EXPECT_TRUE(keys.insert({row.key.character, row.key.scan}).second) << ResultCode(row.command);
    EXPECT_TRUE(results.insert(ResultCode(row.command)).second) << ResultCode(row.command);
    EXPECT_EQ(CommandForKey(row.key), row.command);
    EXPECT_EQ(CommandForResult(ResultCode(row.command)), row.command);
  }
  EXPECT_EQ(results.size(), 23u);
  EXPECT_EQ(*results.begin(), -23);
  EXPECT_EQ(*results.rbegin(), -1);
}

TEST(MonitorCommands, OtherKeysAndResultsStartNothing) {
  for (const Key key : {keys::Up, keys::PageDown, keys::F(11), keys::ShiftF(1), keys::AltF(2),
                        Key::Char('a'), keys::Tab}) {
    EXPECT_EQ(CommandForKey(key), std::nullopt) << int(key.character) << " " << int(key.scan);
  }
  for (const int result : {0, -24, 1, 258, 271}) {
    EXPECT_EQ(CommandForResult(result), std::nullopt) << result;
  }
}

// The help screen's two columns: the first twelve rows of the table on the left from row 3,
// the other eleven on the right, one line a cell.
TEST(MonitorCommands, HelpLinesStandInTwoColumns) {
  std::set<std::pair<int, int>> places;
  for (std::size_t at = 0; at < kMonitorCommands.size(); ++at) {
    const HelpLine& line = kMonitorCommands[at].help;
    const bool left = at < 12;
    EXPECT_EQ(line.column, left ? 5 : 45) << line.text;
    EXPECT_EQ(line.row, 3 + static_cast<int>(left ? at : at - 12)) << line.text;
    EXPECT_TRUE(places.insert({line.row, line.column}).second) << line.text;
    EXPECT_LE(line.column + static_cast<int>(line.text.size()), left ? 45 : 80) << line.text;
  }
}

}  // namespace
}  // namespace bellwort
