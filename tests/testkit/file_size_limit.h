// A write that really fails, as on a full disk, for the tests of what a failed write leaves.
#pragma once

#include <signal.h>
#include <sys/resource.h>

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

}  // namespace bellwort::testing
