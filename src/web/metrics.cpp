/*
 * Writes the figures of the boards and of the process in the Prometheus text format.
 * ReadProcessFigures collects the process side from /proc and system calls, and MetricsText turns
 * those figures and the board views into text. Each family is a Head followed by its Sample lines,
 * so the loops run over the boards within a family and not the other way round.
 */
#include "web/metrics.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace bellwort {

namespace {

// A figure as the format writes it: whole numbers without a fraction.
std::string Number(double value) {
  char text[64];
  // A value that survives the trip through an integer is whole, so 3.0 is written as 3 and 2.5
  // takes the other branch. There, 17 significant digits are enough to read back the same double.
  if (value == static_cast<double>(static_cast<long long>(value))) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(text, sizeof text, "%.17g", value);
  }
  return text;
}

struct Family {
  const char* name;
  const char* type;
  const char* help;
};

void Head(std::string& out, const Family& family) {
  out += "# HELP ";
  out += family.name;
  out += ' ';
  out += family.help;
  out += "\n# TYPE ";
  out += family.name;
  out += ' ';
  out += family.type;
  out += '\n';
}

// The labels come ready-made, without braces; an empty string leaves the braces out altogether.
void Sample(std::string& out, const char* name, const std::string& labels, double value) {
  out += name;
  if (!labels.empty()) out += '{' + labels + '}';
  out += ' ' + Number(value) + '\n';
}

std::string BoardLabel(const BoardView& board) {
  return "board=\"" + LabelValue(board.board) + '"';
}

// Counts the entries of /proc/self/fd, passing over "." and "..". Reading the folder takes a
// descriptor that is listed too: with 0, 1 and 2 open the loop finds 4 and the result is 3. A
// folder that cannot be opened gives 0.
double OpenDescriptors() {
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return 0;
  double count = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(folder);
  return count - 1;  // the folder's own descriptor
}

}  // namespace

ProcessFigures ReadProcessFigures() {
  ProcessFigures figures;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  const double page = static_cast<double>(::sysconf(_SC_PAGESIZE));
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the name, which stands in parentheses and may hold blanks.
  const std::size_t close = line.rfind(')');
  if (close != std::string::npos) {
    // Skips the parenthesis and the blank after it, so that the first word is the state.
    std::istringstream fields(line.substr(close + 2));
    std::vector<std::string> field;
    for (std::string word; fields >> word;) field.push_back(word);
    // Field 3 (state) is field[0]; utime is field 14, stime 15, starttime 22, vsize 23, rss 24.
    if (field.size() > 21) {
      // Both times are in clock ticks: at 100 ticks a second, 250 and 50 make 3 seconds.
      figures.cpuSeconds = (std::stod(field[11]) + std::stod(field[12])) / tick;
      figures.virtualBytes = std::stod(field[20]);
      // The kernel gives this one in pages, unlike the virtual size, which is already in bytes.
      figures.residentBytes = std::stod(field[21]) * page;
      std::ifstream uptime("/proc/uptime");
      double up = 0;
      uptime >> up;
      // The start time is told in ticks since boot, so the moment of boot is worked out first as
      // now less the uptime. A process started 6000 ticks after boot, at 100 a second, began 60
      // seconds after that moment.
      const double boot = static_cast<double>(::time(nullptr)) - up;
      figures.startTimeSeconds = boot + std::stod(field[19]) / tick;
    }
  }
  figures.openFds = OpenDescriptors();
  rlimit limit{};
  // Takes the soft limit, which is the one the kernel enforces.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) figures.maxFds = static_cast<double>(limit.rlim_cur);
  return figures;
}

// Escapes the backslash, the quote and the newline, the characters that would otherwise end or
// alter a quoted label value. The caller adds the quotes.
std::string LabelValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string MetricsText(const std::vector<const BoardView*>& boards,
                        const ProcessFigures& process) {
  std::string out;
  // Counted once per board and used by the families below; counts[i] belongs to boards[i], so both
  // must keep the same order.
  std::vector<BoardCounts> counts;
  counts.reserve(boards.size());
  for (const BoardView* board : boards) counts.push_back(CountNodes(*board));
  // Writes one family whole: its head once, then a sample for each board. Without boards only the
  // head appears.
  const auto perBoard =
      [&](const Family& family,
          const std::function<double(const BoardView&, const BoardCounts&)>& value) {
        Head(out, family);
        for (std::size_t i = 0; i < boards.size(); ++i) {
          Sample(out, family.name, BoardLabel(*boards[i]), value(*boards[i], counts[i]));
        }
      };

  // Written out by hand because each board has three samples here, told apart by a second label
  // after the board's name.
  Head(out, {"bellwort_nodes", "gauge",
             "Nodes in each state of the node list: in_use, no_caller, inactive."});
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const std::string board = BoardLabel(*boards[i]);
    Sample(out, "bellwort_nodes", board + ",state=\"in_use\"", counts[i].inUse);
    Sample(out, "bellwort_nodes", board + ",state=\"no_caller\"", counts[i].noCaller);
    Sample(out, "bellwort_nodes", board + ",state=\"inactive\"", counts[i].inactive);
  }
  perBoard({"bellwort_nodes_in_use", "gauge", "Nodes with a caller on."},
           [](const BoardView&, const BoardCounts& c) { return c.inUse; });
  // Reduces the count to a flag: three nodes paging still give 1.
  perBoard({"bellwort_page_active", "gauge", "1 while a node pages the sysop."},
           [](const BoardView&, const BoardCounts& c) { return c.paging > 0 ? 1 : 0; });
  perBoard(
      {"bellwort_paging_node", "gauge", "The first node paging the sysop; 0 while none pages."},
      [](const BoardView&, const BoardCounts& c) { return c.pagingNode; });
  perBoard(
      {"bellwort_watched_callers_online", "gauge", "Callers of the caller search list on a node."},
      [](const BoardView&, const BoardCounts& c) { return c.watched; });
  perBoard(
      {"bellwort_node_file_up", "gauge", "1 when the last read of the node status file succeeded."},
      [](const BoardView& b, const BoardCounts&) { return b.error.empty() ? 1 : 0; });
  perBoard({"bellwort_node_file_reads_total", "counter", "Reads of the node status file."},
           [](const BoardView& b, const BoardCounts&) { return static_cast<double>(b.reads); });
  perBoard(
      {"bellwort_node_file_errors_total", "counter",
       "Reads that found the node status file unreadable."},
      [](const BoardView& b, const BoardCounts&) { return static_cast<double>(b.failedReads); });
  perBoard({"bellwort_last_change_timestamp_seconds", "gauge",
            "When a read last found a node changed, in seconds since the epoch."},
           [](const BoardView& b, const BoardCounts&) { return static_cast<double>(b.changedAt); });

  const Family processFamilies[] = {
      {"process_cpu_seconds_total", "counter", "User and system CPU time spent in seconds."},
      {"process_resident_memory_bytes", "gauge", "Resident memory size in bytes."},
      {"process_virtual_memory_bytes", "gauge", "Virtual memory size in bytes."},
      {"process_start_time_seconds", "gauge",
       "Start time of the process since unix epoch in seconds."},
      {"process_open_fds", "gauge", "Number of open file descriptors."},
      {"process_max_fds", "gauge", "Maximum number of open file descriptors."},
  };
  // Matched to processFamilies by position alone, so an entry added or moved in one array must be
  // added or moved in the other.
  const double values[] = {process.cpuSeconds,       process.residentBytes, process.virtualBytes,
                           process.startTimeSeconds, process.openFds,       process.maxFds};
  for (std::size_t i = 0; i < std::size(processFamilies); ++i) {
    Head(out, processFamilies[i]);
    Sample(out, processFamilies[i].name, "", values[i]);
  }
  return out;
}

}  // namespace bellwort
