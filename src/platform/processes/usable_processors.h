// How many processors the program may keep busy at once: the CPUs its affinity mask allows
// (taskset, a container's cpuset) and no more than the CPU quota of its control group
// (cgroup v2 cpu.max, v1 cpu.cfs_quota_us over cpu.cfs_period_us), rounded up. Counting the
// machine's cores instead puts several threads on one allowed core, where they only take
// turns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bellwort {

// At least 1.
unsigned UsableProcessors();

// The parts, for a given affinity count (0 when unknown), text of /proc/self/cgroup and a
// reader of files below /sys/fs/cgroup (nothing for a file that cannot be read).
using ReadTextFile = std::function<std::optional<std::string>(const std::string& path)>;
unsigned UsableProcessors(unsigned affinity, std::string_view procCgroup, const ReadTextFile& read);

// The processors a quota of quota microseconds per period microseconds allows, rounded up;
// nothing when it sets no limit (a quota of -1, "max", or text that is no quota).
std::optional<unsigned> ProcessorsOfQuota(long long quota, long long period);
// The same from cgroup v2's cpu.max: "max 100000" or "150000 100000".
std::optional<unsigned> ProcessorsOfCpuMax(std::string_view cpuMax);

}  // namespace bellwort
