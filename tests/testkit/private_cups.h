// A CUPS scheduler of the test's own: Debian's cupsd with its own ServerRoot, spool and
// state in a temporary directory, listening only on a Unix socket there, and CUPS_SERVER
// pointing at it while it lives. Its queue "q" is a raw queue whose backend (a script of the
// test's) keeps each job's bytes and name, so a test sees exactly what a printer would get.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bellwort::testing {

class PrivateCups {
 public:
  struct Options {
    std::size_t limitRequestBody = 0;  // the largest request cupsd takes; 0 for no limit
    bool startNow = true;
  };
  struct Job {
    std::string name;
    std::string bytes;
  };

  PrivateCups();
  explicit PrivateCups(Options options);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts cupsd and returns once queue q answers; throws when it does not within 20 s.
  void start();
  // Freezes the scheduler (SIGSTOP): its socket still takes connections, nothing answers.
  void freeze();
  void thaw();
  // Ends the scheduler at once (SIGKILL), as a crash would.
  void kill();

  // The jobs the backend has printed, in the order printed.
  std::vector<Job> printed() const;
  // Waits up to 20 s for the backend to have printed count jobs; returns what it printed.
  std::vector<Job> waitForPrinted(std::size_t count) const;
  // Jobs in queue q that are not completed, cancelled or aborted.
  int unfinishedJobs() const;
  // Runs a CUPS command line program (cupsdisable q, lpstat -o ...) against this scheduler
  // and returns its standard output; throws when it fails.
  std::string run(const std::string& commandLine) const;

  const std::filesystem::path& socket() const { return socket_; }

 private:
  void writeConfiguration(const Options& options);

  std::filesystem::path root_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

}  // namespace bellwort::testing
