/*
 * Checks how many processors the process may use: first the quota arithmetic alone, then the
 * lowest of the affinity and the cgroup quotas, then the count for the running process. The middle
 * test takes the cgroup text and file contents from a table, so its quotas don't depend on the
 * machine. The last one narrows the affinity of the calling thread and restores it before it
 * checks the results.
 */
#include "platform/processes/usable_processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <string>

namespace bellwort {
namespace {

TEST(UsableProcessors, QuotasAllowWholeProcessorsRoundedUp) {
  // A part of a processor counts as a whole one: 150000 / 100000 is 1.5 and gives 2, and 1 /
  // 100000 still gives 1. No limit, a zero quota or period and unreadable text give nullopt.
  struct Case {
    const char* cpuMax;
    std::optional<unsigned> processors;
  } cases[] = {
      {"max 100000", std::nullopt}, {"100000 100000", 1u},      {"150000 100000", 2u},
      {"50000 100000", 1u},         {"400000 100000", 4u},      {"1 100000", 1u},
      {"-1 100000", std::nullopt},  {"0 100000", std::nullopt}, {"200000 0", std::nullopt},
      {"", std::nullopt},           {"garbage", std::nullopt},  {"300000 100000\n", 3u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpuMax);
    EXPECT_EQ(ProcessorsOfCpuMax(c.cpuMax), c.processors);
  }
  EXPECT_EQ(ProcessorsOfQuota(-1, 100000), std::nullopt);
  EXPECT_EQ(ProcessorsOfQuota(250000, 100000), 3u);
}

TEST(UsableProcessors, TheAffinityAndTheTightestQuotaOfTheGroupAndItsParents) {
  struct Case {
    const char* what;
    unsigned affinity;
    const char* cgroup;
    std::map<std::string, std::string> files;
    unsigned expected;
  } cases[] = {
      {"no cgroup limit: the affinity", 3, "0::/user.slice\n", {}, 3},
      {"affinity unknown: at least one", 0, "", {}, 0},
      {"v2 quota of the group",
       8,
       "0::/app/worker\n",
       {{"/sys/fs/cgroup/app/worker/cpu.max", "200000 100000"}},
       2},
      {"v2 quota of a parent is tighter",
       8,
       "0::/app/worker\n",
       {{"/sys/fs/cgroup/app/worker/cpu.max", "400000 100000"},
        {"/sys/fs/cgroup/app/cpu.max", "100000 100000"}},
       1},
      {"v2 group not seen inside a container: its root",
       8,
       "0::/docker/abc\n",
       {{"/sys/fs/cgroup/cpu.max", "150000 100000"}},
       2},
      {"v2 unlimited", 6, "0::/x\n", {{"/sys/fs/cgroup/x/cpu.max", "max 100000"}}, 6},
      {"affinity below the quota",
       1,
       "0::/x\n",
       {{"/sys/fs/cgroup/x/cpu.max", "400000 100000"}},
       1},
      {"v1 cpu controller",
       8,
       "4:cpu,cpuacct:/batch\n3:memory:/batch\n",
       {{"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us", "300000"},
        {"/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us", "100000"}},
       3},
      {"v1 unlimited",
       5,
       "1:cpu:/\n",
       {{"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1"},
        {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000"}},
       5},
      {"v1 controllers without cpu are not looked at",
       5,
       "2:cpuacct:/\n",
       {{"/sys/fs/cgroup/cpuacct/cpu.cfs_quota_us", "100000"},
        {"/sys/fs/cgroup/cpuacct/cpu.cfs_period_us", "100000"}},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A path that isn't in the map reads as a missing file. In the container case only the root's
    // cpu.max is there, so 150000 / 100000 decides and gives 2.
    const auto read = [&](const std::string& path) -> std::optional<std::string> {
      const auto found = c.files.find(path);
      if (found == c.files.end()) return std::nullopt;
      return found->second;
    };
    const unsigned count = UsableProcessors(c.affinity, c.cgroup, read);
    // An expected 0 marks the unknown affinity, where no exact count is asked for.
    if (c.expected == 0) {
      EXPECT_GE(count, 1u);
    } else {
      EXPECT_EQ(count, c.expected);
    }
  }
}

TEST(UsableProcessors, FollowsTheAffinityOfTheRunningProcess) {
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  // The mask may leave out processor 0, so the first one it holds is taken.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned onOne = UsableProcessors();
  ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(onOne, 1u);
  // A cgroup quota may lower the count further, so the affinity is only an upper bound.
  EXPECT_LE(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&before)));
}

}  // namespace
}  // namespace bellwort
