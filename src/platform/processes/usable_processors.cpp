/*
 * Puts a number on the threads worth running by taking the smaller of two limits, the CPUs the
 * process may be scheduled on and the CPU quota of its control groups. The overload without
 * parameters gathers the affinity count and the text of /proc/self/cgroup, then passes both with a
 * file reader to the other overload, which does the arithmetic. That one takes the text line by
 * line, and each line leads to the quota files of a group and its parents. Throughout, an empty
 * optional means "no limit known" and never zero, so an unreadable file or odd text cannot lower
 * the count.
 */
#include "platform/processes/usable_processors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace bellwort {

namespace {

constexpr std::string_view kCgroupRoot = "/sys/fs/cgroup";

// The whole text has to be one number once blanks are trimmed: "150000\n" gives 150000, while
// "max" and an empty text give nothing.
std::optional<long long> NumberOf(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An overflowing number sets error, and text left over after the digits leaves end short of the
  // end; both count as no number.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The folder and each folder above it up to the hierarchy's root, deepest first: a limit
// may be set on any of them, and inside a container the path the kernel names may not exist
// where the container sees its own group as the root.
std::vector<std::string> FoldersUp(const std::string& root, std::string_view path) {
  std::vector<std::string> folders;
  std::string at(path);
  while (!at.empty() && at.back() == '/') at.pop_back();
  // The root goes in before the loop ends, so "/a/b" gives root/a/b, root/a and root, and a bare
  // "/" gives just the root.
  for (;;) {
    folders.push_back(root + at);
    if (at.empty()) break;
    const std::size_t slash = at.rfind('/');
    at.resize(slash == std::string::npos ? 0 : slash);
  }
  return folders;
}

// An empty side gives way to the other, so a folder without a quota leaves the limit found so far
// as it was.
std::optional<unsigned> Smaller(std::optional<unsigned> a, std::optional<unsigned> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The tightest quota of the groups the process is in, by one line of /proc/self/cgroup
// ("0::/path" for v2, "4:cpu,cpuacct:/path" for v1).
std::optional<unsigned> QuotaOfLine(std::string_view line, const ReadTextFile& read) {
  const std::size_t first = line.find(':');
  // Only the first two colons divide the line, so a path that holds a colon itself stays whole.
  const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view controllers = line.substr(first + 1, second - first - 1);
  const std::string_view path = line.substr(second + 1);
  std::optional<unsigned> limit;
  if (controllers.empty()) {
    for (const std::string& folder : FoldersUp(std::string(kCgroupRoot), path)) {
      if (auto text = read(folder + "/cpu.max")) limit = Smaller(limit, ProcessorsOfCpuMax(*text));
    }
    return limit;
  }
  std::stringstream names{std::string(controllers)};
  bool cpu = false;
  // Whole names are compared, so "cpuset" or "cpuacct" alone does not pass for "cpu".
  for (std::string name; std::getline(names, name, ',');) cpu |= name == "cpu";
  if (!cpu) return std::nullopt;
  const std::string root = std::string(kCgroupRoot) + "/" + std::string(controllers);
  for (const std::string& folder : FoldersUp(root, path)) {
    const auto quota = read(folder + "/cpu.cfs_quota_us");
    const auto period = read(folder + "/cpu.cfs_period_us");
    // A folder that lacks either file is passed over, and the search goes on with its parent.
    if (!quota || !period) continue;
    const auto q = NumberOf(*quota);
    const auto p = NumberOf(*period);
    if (q && p) limit = Smaller(limit, ProcessorsOfQuota(*q, *p));
  }
  return limit;
}

// Returns 0 when the mask cannot be had, which UsableProcessors takes as unknown and replaces by
// the hardware count.
unsigned AffinityCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string text;
  // One line is all these files are read for. An empty file gives empty text rather than nothing,
  // and NumberOf then turns it down.
  std::getline(in, text);
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<unsigned> ProcessorsOfQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  // Rounds up: 150000 over 100000 is 249999 / 100000 = 2, and 50000 over 100000 is 149999 / 100000
  // = 1.
  return static_cast<unsigned>(std::max<long long>(1, (quota + period - 1) / period));
}

std::optional<unsigned> ProcessorsOfCpuMax(std::string_view cpuMax) {
  const std::size_t blank = cpuMax.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto quota = NumberOf(cpuMax.substr(0, blank));
  const auto period = NumberOf(cpuMax.substr(blank + 1));
  if (!quota || !period) return std::nullopt;  // "max": no limit
  return ProcessorsOfQuota(*quota, *period);
}

unsigned UsableProcessors(unsigned affinity, std::string_view procCgroup,
                          const ReadTextFile& read) {
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
  unsigned count = affinity > 0 ? affinity : std::max(1U, std::thread::hardware_concurrency());
  std::optional<unsigned> limit;
  std::size_t start = 0;
  while (start < procCgroup.size()) {
    std::size_t end = procCgroup.find('\n', start);
    // The last line may lack its newline; start then moves past the size and ends the loop.
    if (end == std::string_view::npos) end = procCgroup.size();
    limit = Smaller(limit, QuotaOfLine(procCgroup.substr(start, end - start), read));
    start = end + 1;
  }
  // The quota can lower the count but not raise it: 8 CPUs with a limit of 2 give 2, 4 CPUs with a
  // limit of 16 stay 4.
  if (limit) count = std::min(count, *limit);
  return std::max(1U, count);
}

unsigned UsableProcessors() {
  std::ifstream in("/proc/self/cgroup");
  std::stringstream text;
  text << in.rdbuf();
  return UsableProcessors(AffinityCount(), text.str(), ReadSmallFile);
}

}  // namespace bellwort
