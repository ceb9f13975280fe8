// Helpers of the editor tests: a write that really fails, and the key a failure waits for.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort::testing {

// While it lives, no file of this process may grow past a few bytes: writes fail with EFBIG
// (root included), as on a full disk. SIGXFSZ is ignored meanwhile so the write returns.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes = 8) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_{};
};

// A failure screen stays until a key is pressed: the key to push before the run, and after
// it the check that the prompt stood in the frame's bottom row and the key was taken.
inline void PressAKeyForTheFailure(FakePlatform& fake) {
  fake.keys.push(Key::Char(' '));
}
inline void ExpectTheFailureWaitedForAKey(FakePlatform& fake) {
  EXPECT_TRUE(TextAt(fake.video(), 5, 25, "[ Press Any Key To Continue ]", 78))
      << ScreenDump(fake.video());
  EXPECT_TRUE(fake.keys.empty());
}

}  // namespace bellwort::testing
