// Programs of the host started from this one, without a shell: fork and exec, a failed exec
// reported back as its errno, the child's directory, standard files and environment set as
// asked, and the child sent SIGTERM should a signal end this program while it runs. Used for
// the children the terminal is handed to and for those that run beside the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bellwort {

struct ChildSetup {
  std::string workingDirectory;  // "": this program's
  std::string inputFile;         // "": inherited; else read from this file
  std::string outputFile;        // "": inherited; else standard output and error written here
  std::vector<std::string> setEnvironment;    // NAME=VALUE
  std::vector<std::string> unsetEnvironment;  // NAME
};

class ChildProcess {
 public:
  // Starts arguments[0], found on PATH when it names no directory.
  explicit ChildProcess(const std::vector<std::string>& arguments, const ChildSetup& setup = {});
  // A child still running is sent SIGTERM and waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The errno of a start that failed (the program missing, say); 0 once it runs.
  int startError() const { return startError_; }
  pid_t pid() const { return pid_; }
  // Whether it still runs; never blocks.
  bool running();
  // Waits for the end; the status as waitpid() gives it, -1 when it never started.
  int wait();
  // Asks it to end (SIGTERM).
  void terminate();

 private:
  void reaped(int status);

  pid_t pid_ = -1;
  int startError_ = 0;
  int status_ = -1;
};

}  // namespace bellwort
