// The Prometheus text of the boards: each family once with its help and type, each board's
// sample labelled with its name, the node states counted as the node list shows them, and
// the process's own figures.
#include "web/metrics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bellwort {
namespace {

// Paging is a flag of its own and does not follow from the status "P", so a test must give both. A
// watched caller is known only by a watchedAs that is not empty.
NodeView Node(int number, bool active, std::string status, bool paging = false,
              bool watched = false) {
  NodeView node;
  node.node = number;
  node.active = active;
  node.status = std::move(status);
  node.paging = paging;
  if (watched) node.watchedAs = "SMITH";
  return node;
}

// The newline that ends the text adds no empty line at the end, as getline finds nothing after it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole line is compared: a search for a part would take a sample of 42 for one of 4.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MetricsText, TellsEachBoardByItsNameAndEachFamilyOnce) {
  BoardView main;
  main.board = "main";
  main.reads = 42;
  main.failedReads = 2;
  main.changedAt = 1798037045;
  // Nodes 1, 4, 5 and 6 are active with a status and count as in use, which makes 4. Node 2 is
  // active without a status, so it has no caller, and node 3 is inactive. Two nodes page, but
  // bellwort_page_active is a flag and stays 1, and bellwort_paging_node names the first of them,
  // 4.
  main.nodes = {Node(1, true, "O"),
                Node(2, true, ""),
                Node(3, false, ""),
                Node(4, true, "P", true),
                Node(5, true, "O", false, true),
                Node(6, true, "P", true)};
  // A board with an error and no nodes keeps its samples: the counts are 0 and
  // bellwort_node_file_up is 0, where leaving them out would make the board vanish from the
  // figures.
  BoardView second;
  second.board = "second";
  second.error = "The node status file cannot be read";
  ProcessFigures process;
  process.residentBytes = 4096;
  process.cpuSeconds = 0.25;
  const auto lines = Lines(MetricsText({&main, &second}, process));
  for (const char* line : {
           "bellwort_nodes{board=\"main\",state=\"in_use\"} 4",
           "bellwort_nodes{board=\"main\",state=\"no_caller\"} 1",
           "bellwort_nodes{board=\"main\",state=\"inactive\"} 1",
           "bellwort_nodes{board=\"second\",state=\"in_use\"} 0",
           "bellwort_nodes_in_use{board=\"main\"} 4",
           "bellwort_page_active{board=\"main\"} 1",
           "bellwort_page_active{board=\"second\"} 0",
           "bellwort_paging_node{board=\"main\"} 4",
           "bellwort_paging_node{board=\"second\"} 0",
           "bellwort_watched_callers_online{board=\"main\"} 1",
           "bellwort_node_file_up{board=\"main\"} 1",
           "bellwort_node_file_up{board=\"second\"} 0",
           "bellwort_node_file_reads_total{board=\"main\"} 42",
           "bellwort_node_file_errors_total{board=\"main\"} 2",
           "bellwort_last_change_timestamp_seconds{board=\"main\"} 1798037045",
           "# TYPE bellwort_node_file_reads_total counter",
           "# TYPE bellwort_nodes gauge",
           "process_resident_memory_bytes 4096",
           "process_cpu_seconds_total 0.25",
       }) {
    EXPECT_TRUE(Has(lines, line)) << line;
  }
  int types = 0;
  for (const std::string& line : lines) {
    // With position 0, rfind tests only the start of the line. The blank after the name keeps out
    // families whose names merely begin alike.
    if (line.rfind("# TYPE bellwort_nodes_in_use ", 0) == 0) ++types;
  }
  EXPECT_EQ(types, 1);
  // A family's samples stand together after its head.
  const auto head = std::find(lines.begin(), lines.end(), "# TYPE bellwort_page_active gauge");
  ASSERT_NE(head, lines.end());
  // Both samples follow the type line directly, in the order the boards were given.
  EXPECT_EQ(*(head + 1), "bellwort_page_active{board=\"main\"} 1");
  EXPECT_EQ(*(head + 2), "bellwort_page_active{board=\"second\"} 0");
}

TEST(MetricsText, EscapesWhatALabelValueCannotHold) {
  EXPECT_EQ(LabelValue("plain-name_1.x"), "plain-name_1.x");
  // Quote, backslash and newline each get a backslash. A raw newline would break the sample into
  // two lines, and a raw quote would end the value early.
  EXPECT_EQ(LabelValue("a\"b\\c\nd"), "a\\\"b\\\\c\\nd");
  BoardView odd;
  odd.board = "x\"y";
  // The board's name must go through the same escaping on its way into a sample.
  EXPECT_NE(MetricsText({&odd}, {}).find("bellwort_nodes_in_use{board=\"x\\\"y\"} 0"),
            std::string::npos);
}

TEST(MetricsText, TheProcessFiguresAreThisProcesss) {
  // The figures differ from run to run, so only bounds and their relations to one another can be
  // checked.
  const ProcessFigures figures = ReadProcessFigures();
  // The bound also catches a wrong unit: 8 MiB given in pages of 4 KiB would be 2048, and in KiB
  // 8192, both far below it.
  EXPECT_GT(figures.residentBytes, 1024 * 1024);
  EXPECT_GE(figures.virtualBytes, figures.residentBytes);
  EXPECT_GT(figures.openFds, 2);
  EXPECT_GE(figures.maxFds, figures.openFds);
  EXPECT_GT(figures.startTimeSeconds, 1.6e9);
  // Both sides are seconds since the epoch. The added second leaves room for a start time rounded
  // up.
  EXPECT_LE(figures.startTimeSeconds, static_cast<double>(::time(nullptr)) + 1);
}

}  // namespace
}  // namespace bellwort
