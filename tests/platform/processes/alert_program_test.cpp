// The real alert program on this machine: run directly with its arguments as given, in the
// background with /dev/null and the log, not this process's child, killed when it runs too
// long, and every way it cannot start told in one line.
#include "platform/processes/alert_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::ReadWholeFile;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The stream is a temporary that closes at the end of its statement, so the script is fully
// written before it is made executable; running a file still open for writing fails with ETXTBSY.
void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

// Polls until the check holds, for at most 20 s (a loaded machine starts programs slowly).
template <typename Check>
bool WaitFor(Check check) {
  // The check runs before the deadline is looked at, so a condition that already holds returns
  // without a sleep. Running out of time gives false rather than a failure, so callers have to
  // assert the result.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!check()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Gives each test a fresh directory. SetUp only names the log path and does not create
// state/bellwort, so the program under test has to make those directories itself, and a test that
// wants something else at that path puts it there first.
class AlertProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array;
    // afterwards it holds the real directory name.
    char pattern[] = "/tmp/bellwort-alert-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    log_ = root_ / "state" / "bellwort" / "alert-command.log";
  }
  void TearDown() override {
    // With an error code, remove_all reports a filesystem error here instead of throwing, so a
    // background program still writing in the directory does not fail the test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // A recorder: each argument on a line of its own in args, once the whole run is written.
  fs::path recorder(const std::string& extra = "") {
    fs::path script = root_ / "record";
    // The extra lines run first, then the arguments go to args.tmp, which is renamed to args
    // within the same directory. The rename is atomic, so once args exists it is complete. Quoting
    // "$@" keeps spaces and empty arguments: page and an empty string give [page] and [].
    WriteScript(script, extra + "\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >'" +
                            (root_ / "args.tmp").string() + "'\nmv '" +
                            (root_ / "args.tmp").string() + "' '" + (root_ / "args").string() +
                            "'");
    return script;
  }
  bool exists(const std::string& name) const { return fs::exists(root_ / name); }

  fs::path root_;
  fs::path log_;
};

TEST_F(AlertProgramTest, ArgumentsReachTheProgramExactlyWithoutAShell) {
  auto program = MakeAlertProgram(recorder().string(), log_.string());
  // A shell parsing the third argument would run the touch or expand the star, and the empty last
  // argument would be easy to lose; it has to show up as [].
  const std::vector<std::string> arguments{"page", "6", "O'BRIEN \"$(touch x)\" *", ""};
  EXPECT_EQ(program->start(arguments), std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return exists("args"); }));
  EXPECT_EQ(ReadWholeFile(root_ / "args"), "[page]\n[6]\n[O'BRIEN \"$(touch x)\" *]\n[]\n");
  // The touch would act in the working directory of whatever ran it, so both the test's directory
  // and this process's own are looked at.
  EXPECT_FALSE(exists("x"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
}

TEST_F(AlertProgramTest, ANameIsFoundOnPathAndARelativePathStaysPut) {
  fs::create_directories(root_ / "bin");
  const fs::path script = recorder();
  fs::rename(script, root_ / "bin" / "bw-alert-recorder");
  // Copied into a string because the pointer from getenv may not survive the setenv that follows.
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (root_.string() + "/none:" + (root_ / "bin").string() + ":" + oldPath).c_str(),
           1);
  // The PATH entry ahead of bin names a directory that does not exist, so the search has to go on
  // past it.
  auto byName = MakeAlertProgram("bw-alert-recorder", log_.string());
  EXPECT_EQ(byName->start({"caller", "3", "A", "B"}), std::nullopt);
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(WaitFor([&] { return exists("args"); }));
  EXPECT_EQ(ReadWholeFile(root_ / "args"), "[caller]\n[3]\n[A]\n[B]\n");
  // Without this the wait for the second run would be satisfied by the first run's file.
  fs::remove(root_ / "args");

  const fs::path before = fs::current_path();
  fs::current_path(root_);
  // Created while the working directory is root_ but started from /, so the relative name must be
  // fixed at creation; resolved at start, it would mean /bin/bw-alert-recorder.
  auto relative = MakeAlertProgram("bin/bw-alert-recorder", log_.string());
  fs::current_path("/");
  EXPECT_EQ(relative->start({"lost", "", "", ""}), std::nullopt);
  fs::current_path(before);
  ASSERT_TRUE(WaitFor([&] { return exists("args"); }));
  EXPECT_EQ(ReadWholeFile(root_ / "args"), "[lost]\n[]\n[]\n[]\n");
}

TEST_F(AlertProgramTest, RunsInTheBackgroundWithDevNullAndTheLog) {
  // Ignored here, as the monitor ignores it: the program must get it back.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  const int stray = ::open("/dev/null", O_RDONLY);  // a descriptor of ours without CLOEXEC
  ASSERT_GE(stray, 0);
  // The stray, report and session lines print only when something is wrong, so an exact match of
  // the log proves their absence. Field 6 of /proc/PID/stat is the session id; counting by spaces
  // works because the script's name, record, has none.
  const std::string body =
      "sleep 1\n"
      "echo out; echo err >&2\n"
      "readlink /proc/$$/fd/0\n"
      "[ -e /proc/$$/fd/" +
      std::to_string(stray) +
      " ] && echo stray descriptor\n"
      "[ -e /proc/$$/fd/3 ] && echo report descriptor\n"
      "grep SigIgn /proc/$$/status\n"
      "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = " +
      std::to_string(::getsid(0)) + " ] && echo same session\n";
  auto program = MakeAlertProgram(recorder(body).string(), log_.string());
  const auto started = Clock::now();
  EXPECT_EQ(program->start({"page", "6", "JANE DOE", "RENO"}), std::nullopt);
  // The script sleeps for 1 s first, so returning within 900 ms shows that start did not wait for
  // it.
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(900)) << "it waited for the end";
  ::close(stray);
  ::signal(SIGPIPE, previous);
  EXPECT_FALSE(exists("args"));
  // Nothing is left for this process to reap, now or when the program has ended.
  int status = 0;
  // With WNOHANG, waitpid gives 0 while a child is still running and its pid once it has ended; -1
  // here means there is no child at all.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  ASSERT_TRUE(WaitFor([&] { return exists("args"); }));
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);

  // The watchdog copies the program's output to the log as it comes.
  const std::string output = "out\nerr\n/dev/null\nSigIgn:\t0000000000000000\n";
  // Waited for separately from args, because copying the output to the log can lag behind the
  // program's own files.
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(log_).ends_with(output); }))
      << ReadWholeFile(log_);
  const std::string log = ReadWholeFile(log_);
  const std::string header = " " + (root_ / "record").string() + " page 6 JANE DOE RENO\n";
  // Checked first because substr throws when its start lies past the end of the string.
  ASSERT_GT(log.size(), 20u) << log;
  EXPECT_EQ(log.substr(19, header.size()), header) << log;  // after "YYYY-MM-DD HH:MM:SS"
  EXPECT_EQ(log.substr(19 + header.size()), "out\nerr\n/dev/null\nSigIgn:\t0000000000000000\n");
  EXPECT_EQ(fs::status(log_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(log_.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(AlertProgramTest, OneStillRunningAfterTheTimeLimitIsKilled) {
  struct Case {
    const char* what;
    std::string prelude;
  } cases[] = {
      {"asked to end", ""},
      {"made to end when it will not", "trap '' TERM\n"},
  };
  // An ignored signal stays ignored in the programs a shell starts, so in the second case TERM
  // ends neither the script nor its sleep.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise the second case could read the pid of the first.
    fs::remove(root_ / "pid");
    const std::string body = c.prelude + "echo $$ >'" + (root_ / "pid.tmp").string() + "'\nmv '" +
                             (root_ / "pid.tmp").string() + "' '" + (root_ / "pid").string() +
                             "'\nsleep 60\n";
    auto program = MakeAlertProgram(recorder(body).string(), log_.string(), 0.5);
    EXPECT_EQ(program->start({"page", "1", "", ""}), std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return exists("pid"); }));
    const pid_t pid = std::stoi(ReadWholeFile(root_ / "pid"));
    // Signal 0 delivers nothing and only asks whether the process exists. A dead process keeps its
    // pid until it is reaped, so ESRCH also shows that it was reaped.
    EXPECT_TRUE(WaitFor([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; })) << "still running";
    EXPECT_FALSE(exists("args")) << "it ran to the end";
  }
}

TEST_F(AlertProgramTest, EveryWayItCannotStartIsOneLine) {
  WriteScript(root_ / "not-executable", "true");
  ::chmod((root_ / "not-executable").c_str(), 0644);
  // The literal is split because a hex escape takes every hex digit after it: the E of ELF would
  // become part of the escape. The magic number without a valid header makes exec fail with
  // ENOEXEC.
  std::ofstream(root_ / "garbage") << "\x7f"
                                      "ELF garbage";
  ::chmod((root_ / "garbage").c_str(), 0755);
  WriteScript(root_ / "bad-interpreter", "");
  // Rewriting the file keeps the 0755 mode set by WriteScript. The script exists, yet exec reports
  // ENOENT because its interpreter does not.
  std::ofstream(root_ / "bad-interpreter") << "#!/nowhere/sh\n";
  struct Case {
    std::string setting;
    std::string problem;
  } cases[] = {
      {"bw-no-such-program", "alert command bw-no-such-program not started: not found"},
      {(root_ / "missing").string(),
       "alert command " + (root_ / "missing").string() + " not started: No such file or directory"},
      {(root_ / "not-executable").string(),
       "alert command " + (root_ / "not-executable").string() + " not started: Permission denied"},
      {(root_ / "garbage").string(),
       "alert command " + (root_ / "garbage").string() + " not started: Exec format error"},
      {(root_ / "bad-interpreter").string(), "alert command " +
                                                 (root_ / "bad-interpreter").string() +
                                                 " not started: No such file or directory"},
  };
  // The log grows from case to case, but each message names its own program, so a match cannot
  // come from an earlier case.
  for (const Case& c : cases) {
    auto program = MakeAlertProgram(c.setting, log_.string());
    EXPECT_EQ(program->start({"page", "2", "A", "B"}), c.problem);
    const std::string log = ReadWholeFile(log_);
    EXPECT_NE(log.find(" " + c.problem + "\n"), std::string::npos) << log;
  }
}

TEST_F(AlertProgramTest, ALogThatCannotBeOpenedIsToldAndTheProgramStillRuns) {
  fs::create_directories(log_);  // a directory where the log should be
  auto program = MakeAlertProgram(recorder().string(), log_.string());
  // A returned message does not always mean that the program failed to start; here it tells only
  // of the log.
  EXPECT_EQ(program->start({"page", "2", "A", "B"}),
            "alert command log " + log_.string() + ": Is a directory");
  EXPECT_TRUE(WaitFor([&] { return exists("args"); }));
}

// A program that floods its output leaves the last of it, within twice the limit on disk:
// the log moves to NAME.1 each time it would pass the limit.
TEST_F(AlertProgramTest, TheLogOfAFloodKeepsItsLastMegabytes) {
  // Each line is 1000 digits and a newline, so the flood is 3000 * 1001 = 3003000 bytes.
  const std::string body =
      "i=0\nwhile [ $i -lt 3000 ]; do printf '%01000d\\n' $i; i=$((i+1)); done\necho the end\n";
  auto program = MakeAlertProgram(recorder(body).string(), log_.string(), 20);
  EXPECT_EQ(program->start({"page", "2", "", ""}), std::nullopt);
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(log_).ends_with("the end\n"); }));
  const fs::path older = log_.string() + ".1";
  EXPECT_LE(fs::file_size(log_), kAlertLogLimit);
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(older), kAlertLogLimit);
  EXPECT_GT(fs::file_size(log_) + fs::file_size(older), kAlertLogLimit);
  // The last lines before the end are there, in order.
  const std::string last = ReadWholeFile(log_);
  // Padding 2999 to 1000 digits puts 996 zeros before it.
  EXPECT_NE(last.find(std::string(996, '0') + "2999\nthe end\n"), std::string::npos);

  // The next start's own line finds room in the log, which again holds no more than the limit.
  fs::remove(root_ / "args");
  EXPECT_EQ(program->start({"page", "3", "", ""}), std::nullopt);
  // Since args was removed before this start, waiting for it rules out the ending left by the
  // first run.
  ASSERT_TRUE(
      WaitFor([&] { return ReadWholeFile(log_).ends_with("the end\n") && exists("args"); }));
  EXPECT_LE(fs::file_size(log_), kAlertLogLimit);
}

// A link where the log should be is not followed: the file it names stays as it was.
TEST_F(AlertProgramTest, ALinkAtTheLogIsNotFollowed) {
  const fs::path victim = root_ / "victim";
  std::ofstream(victim) << "precious\n";
  fs::create_directories(log_.parent_path());
  fs::create_symlink(victim, log_);
  auto program = MakeAlertProgram(recorder().string(), log_.string());
  const std::optional<std::string> problem = program->start({"page", "4", "", ""});
  ASSERT_TRUE(problem.has_value());
  // Finding the text at position 0 tests for a prefix, which leaves the system's reason after it
  // open.
  EXPECT_EQ(problem->rfind("alert command log " + log_.string() + ": ", 0), 0u) << *problem;
  ASSERT_TRUE(WaitFor([&] { return exists("args"); }));  // the program still ran
  EXPECT_EQ(ReadWholeFile(victim), "precious\n");
  EXPECT_TRUE(fs::is_symlink(log_));
}

TEST_F(AlertProgramTest, NoProgramSetDoesNothing) {
  auto program = MakeAlertProgram("", log_.string());
  EXPECT_EQ(program->start({"page", "2", "A", "B"}), std::nullopt);
  EXPECT_FALSE(fs::exists(log_));
}

TEST(AlertProgramLogPath, FromTheStateDirectoryElseHome) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedState = state != nullptr ? state : "";
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("XDG_STATE_HOME", "/s", 1);
  ::setenv("HOME", "/h", 1);
  EXPECT_EQ(AlertProgramLogPath(), "/s/bellwort/alert-command.log");
  ::setenv("XDG_STATE_HOME", "", 1);
  // An empty XDG_STATE_HOME counts as unset, so the path falls back to HOME; with HOME gone as
  // well, the result is empty.
  EXPECT_EQ(AlertProgramLogPath(), "/h/.local/state/bellwort/alert-command.log");
  ::unsetenv("HOME");
  EXPECT_EQ(AlertProgramLogPath(), "");
  // A variable that was unset is unset again rather than left empty. HOME needs no such branch, as
  // the test has already unset it.
  if (state != nullptr) {
    ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace bellwort
