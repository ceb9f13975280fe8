/*
 * Runs a cupsd under a temporary root and reads back what its queue printed. The constructor
 * writes the configuration, points CUPS_SERVER at the socket and, unless told otherwise, forks the
 * scheduler, waiting until lpstat finds the queue. The backend script leaves its results in the
 * paper folder, where printed and waitForPrinted read them without asking the scheduler. A pid_
 * above zero stands for a child still to be signalled and reaped. CUPS_SERVER belongs to the whole
 * process, so of two objects alive at once the later one gets the clients.
 */
#include "testkit/private_cups.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bellwort::testing {

namespace {

constexpr char kScheduler[] = "/usr/sbin/cupsd";
constexpr char kSystemServerBin[] = "/usr/lib/cups";
// The limit applies to each call of start or waitForPrinted anew, not to a test as a whole.
constexpr auto kPatience = std::chrono::seconds(20);

// The CUPS programs by their full paths, as Debian installs them: the administration ones lie
// in /usr/sbin, which a user's PATH often lacks.
std::string CupsProgram(const std::string& name) {
  static constexpr const char* kPrograms[] = {
      "/usr/bin/lpstat",       "/usr/bin/lp",          "/usr/bin/cancel",
      "/usr/sbin/cupsdisable", "/usr/sbin/cupsenable", "/usr/sbin/cupsreject",
      "/usr/sbin/cupsaccept",  "/usr/sbin/lpadmin",
  };
  for (const char* program : kPrograms) {
    // The whole file name is compared, so "lp" finds /usr/bin/lp and not lpstat.
    if (std::filesystem::path(program).filename() == name) return program;
  }
  throw std::runtime_error(name + " is no CUPS program the tests know");
}

// The command line with its first word, a CUPS program, given by its full path.
std::string WithFullPath(const std::string& commandLine) {
  // "cupsdisable q" becomes "/usr/sbin/cupsdisable q": the rest keeps its leading space. Without a
  // space, end is npos and the whole line is the program's name.
  const std::size_t end = commandLine.find(' ');
  return CupsProgram(commandLine.substr(0, end)) +
         (end == std::string::npos ? "" : commandLine.substr(end));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  // A file that is not there gives an empty string, which printed() relies on before the first
  // job.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The backend: called without arguments it names its device scheme; for a job it keeps the
// job's bytes in job-ID and then records "ID NAME" in jobs, so a listed job is complete.
constexpr char kBackend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct append "Unknown" "Bellwort test printer"'; exit 0; fi
dir=${DEVICE_URI#append:}
if [ $# -ge 6 ]; then cat "$6" > "$dir/job-$1"; else cat > "$dir/job-$1"; fi
printf '%s %s\n' "$1" "$3" >> "$dir/jobs"
exit 0
)";

}  // namespace

PrivateCups::PrivateCups() : PrivateCups(Options{}) {}

PrivateCups::PrivateCups(Options options) {
  if (::access(kScheduler, X_OK) != 0) {
    throw std::runtime_error(std::string(kScheduler) +
                             " is missing: tools/setup.sh installs Debian's cups package");
  }
  char pattern[] = "/tmp/bw-cups-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  ::chmod(root_.c_str(), 0755);  // the scheduler's own user reaches its spool below
  // A Unix socket's path may hold only about a hundred bytes, so the root has to stay short.
  socket_ = root_ / "cups.sock";
  writeConfiguration(options);
  // Every CUPS client in this process and its children asks this scheduler only.
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  ::unsetenv("PRINTER");
  ::unsetenv("LPDEST");
  // This comes last because start needs the configuration files, and its lpstat finds the
  // scheduler through CUPS_SERVER.
  if (options.startNow) start();
}

PrivateCups::~PrivateCups() {
  // Reaping the child before the tree is removed makes sure that cupsd no longer writes there, and
  // leaves no zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::unsetenv("CUPS_SERVER");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void PrivateCups::writeConfiguration(const Options& options) {
  namespace fs = std::filesystem;
  for (const char* folder : {"etc", "spool", "cache", "state", "log", "bin/backend", "paper"}) {
    fs::create_directories(root_ / folder);
  }
  // Filters and daemons are the system's; the backend is this test's own.
  for (const char* folder : {"daemon", "filter", "notifier", "cgi-bin", "monitor", "driver"}) {
    // A link may point to a folder the system does not have, so a missing one raises no error
    // here.
    fs::create_directory_symlink(fs::path(kSystemServerBin) / folder, root_ / "bin" / folder);
  }
  // CUPS picks a backend by the scheme of the device URI, so this file name must match the
  // "append:" in printers.conf.
  WriteText(root_ / "bin/backend/append", kBackend);
  // Run as root, cupsd runs a backend that only root may read as root, so it can write here.
  ::chmod((root_ / "bin/backend/append").c_str(), 0700);

  // The policy's one Limit asks for no authentication, so that a test can run cupsdisable and its
  // like without a password.
  std::string scheduler = "Listen " + socket_.string() +
                          "\n"
                          "LogLevel warn\n"
                          "Browsing No\n"
                          "DefaultAuthType None\n"
                          "WebInterface No\n"
                          "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                          "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
  if (options.limitRequestBody > 0) {
    scheduler += "LimitRequestBody " + std::to_string(options.limitRequestBody) + "\n";
  }
  WriteText(root_ / "etc/cupsd.conf", scheduler);
  const fs::path& r = root_;
  // Each path is set under root_, which keeps this scheduler apart from the system's own spool,
  // state and logs.
  std::string files =
      "ServerRoot " + (r / "etc").string() + "\nServerBin " + (r / "bin").string() +
      "\nRequestRoot " + (r / "spool").string() + "\nTempDir " + (r / "spool").string() +
      "\nCacheDir " + (r / "cache").string() + "\nStateDir " + (r / "state").string() +
      "\nAccessLog " + (r / "log/access_log").string() + "\nErrorLog " +
      (r / "log/error_log").string() + "\nPageLog " + (r / "log/page_log").string() +
      "\nPrintcap " + (r / "state/printcap").string() + "\n";
  // Only a cupsd started as root can switch to another user for its filters and backends.
  if (::geteuid() == 0) files += "User lp\nGroup lp\n";
  WriteText(root_ / "etc/cups-files.conf", files);
  // Written before cupsd starts, this makes q exist from the beginning, with no lpadmin call. The
  // script strips "append:" from the URI and is left with the paper folder as its target.
  WriteText(root_ / "etc/printers.conf",
            "<DefaultPrinter q>\nDeviceURI append:" + (r / "paper").string() +
                "\nState Idle\nAccepting Yes\n</DefaultPrinter>\n");
}

void PrivateCups::start() {
  // A second call while the child is held does nothing. After kill() it starts a new cupsd on the
  // same configuration and spool.
  if (pid_ > 0) return;
  const std::string conf = (root_ / "etc/cupsd.conf").string();
  const std::string files = (root_ / "etc/cups-files.conf").string();
  const std::string log = (root_ / "log/cupsd.out").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    std::FILE* out = std::freopen(log.c_str(), "a", stdout);
    if (out != nullptr) ::dup2(::fileno(out), 2);
    ::execl(kScheduler, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // This also catches a failed exec, whose child exits with 127, so the error comes at once
    // instead of after the full wait. The child is reaped by now, and pid_ is cleared so that no
    // later signal goes to a reused number.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("cupsd ended at once: " + ReadBytes(log) +
                               ReadBytes(root_ / "log/error_log"));
    }
    // The socket file alone proves little, since one may be left from a scheduler that was killed;
    // only an lpstat that succeeds shows that q answers.
    if (std::filesystem::exists(socket_) &&
        std::system((WithFullPath("lpstat -p q") + " >/dev/null 2>&1").c_str()) == 0) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("cupsd did not answer: " + ReadBytes(root_ / "log/error_log"));
}

void PrivateCups::freeze() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateCups::thaw() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void PrivateCups::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // With pid_ cleared, start() may run again and the destructor has nothing left to signal.
  pid_ = -1;
}

std::vector<PrivateCups::Job> PrivateCups::printed() const {
  std::vector<Job> jobs;
  std::istringstream list(ReadBytes(root_ / "paper/jobs"));
  std::string id;
  // For the line "7 my report", the extraction takes 7 and getline the rest, " my report".
  // Removing just one space keeps the name whole, inner and further leading spaces included.
  while (list >> id) {
    std::string name;
    std::getline(list, name);
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    jobs.push_back({name, ReadBytes(root_ / "paper" / ("job-" + id))});
  }
  return jobs;
}

std::vector<PrivateCups::Job> PrivateCups::waitForPrinted(std::size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::vector<Job> jobs = printed();
  // Running out of time is no error here: the list comes back short, so the caller has to check
  // its size. It may also hold more than count jobs.
  while (jobs.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    jobs = printed();
  }
  return jobs;
}

int PrivateCups::unfinishedJobs() const {
  // The scheduler itself answers this, so a frozen one must be thawed first.
  std::istringstream lines(run("lpstat -W not-completed -o q"));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) ++count;
  }
  return count;
}

std::string PrivateCups::run(const std::string& commandLine) const {
  // The line passes through a shell, so its quoting rules apply. Error output is joined in, which
  // puts a program's complaint into the exception below.
  std::FILE* pipe = ::popen((WithFullPath(commandLine) + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + commandLine);
  std::string out;
  char buffer[512];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  // The output has been read to its end by now, so the program cannot be stuck on a full pipe when
  // its exit status is awaited.
  if (::pclose(pipe) != 0) throw std::runtime_error(commandLine + " failed: " + out);
  return out;
}

}  // namespace bellwort::testing
