/*
 * Runs the boards and the HTTP server from one thread, with poll() as the only place it sleeps.
 * run() starts every board first, then makes the server on pointers to the boards' watches, and
 * only then enters the loop. Each turn looks for a stop signal, gives the server its turn, hands
 * inotify news to the boards, and then reads the boards that are due and publishes what changed.
 * waitMs() looks at the same due times and heartbeat that the loop acts on, so a new timed task
 * has to be added in both. server_ is null until run() fills it, and waitMs() and readBoards() use
 * it unchecked.
 */
#include "web/web_service.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "platform/files/unique_fd.h"
#include "web/event_log.h"

namespace bellwort {

namespace {

// A heartbeat on every live stream this often: a page that hears nothing for two of them
// knows the server is gone or hung.
constexpr auto kHeartbeat = std::chrono::seconds(5);

// Files, inotify, the signals and the library's own, beside the connections.
constexpr rlim_t kOwnDescriptors = 64;

// Each connection takes a descriptor: the soft limit is raised as far as the hard one allows.
void RaiseDescriptorLimit(rlim_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
  const rlim_t before = limit.rlim_cur;
  // With 1064 wanted, a soft limit of 1024 and a hard one of 4096, this gives 1064; with a hard
  // limit of 1024 it stays at 1024 and the log speaks of fewer than 1000 connections.
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  // When the system refuses, the old figure is put back, so that the message below names the limit
  // that really holds.
  if (limit.rlim_cur > before && ::setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = before;
  if (limit.rlim_cur < wanted) {
    LogEvent("at most " + std::to_string(limit.rlim_cur) +
             " open files are allowed (ulimit -n): fewer connections than " +
             std::to_string(wanted - kOwnDescriptors) + " can be held");
  }
}

// SIGINT and SIGTERM arrive as a descriptor, so the loop ends between two steps.
UniqueFd StopSignals() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The signals must be blocked for signalfd to get them: unblocked, they would take their
  // ordinary effect and could end the process in the middle of a step.
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a socket whose client has gone raises SIGPIPE, which ends a process by default;
  // ignored, it becomes an error of that one write.
  signal(SIGPIPE, SIG_IGN);
  UniqueFd signals(signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!signals) {
    throw std::runtime_error(std::string("cannot wait for the stop signals: ") +
                             std::strerror(errno));
  }
  return signals;
}

}  // namespace

WebService::WebService(ServiceSettings settings, std::vector<std::unique_ptr<BoardFeed>> boards)
    : settings_(std::move(settings)), boards_(std::move(boards)) {}

// Takes the nearest of the server's limit, the boards' due times and the heartbeat. With -1 from
// the server, a board due in 1200.3 ms and a heartbeat in 800 ms, the wait goes from -1 to 1201 to
// 800.
int WebService::waitMs() const {
  const auto now = BoardFeed::Clock::now();
  long long wait = server_->timeoutMs();
  const auto until = [&](BoardFeed::Clock::time_point at) {
    // Rounded up, because a wait cut short by a fraction of a millisecond would wake the loop
    // before anything is due and send it round again with a wait of 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(at - now).count();
    // Something overdue gives 0; a negative number would make poll wait without limit.
    const long long left = std::max<long long>(ms, 0);
    wait = wait < 0 ? left : std::min(wait, left);
  };
  for (const auto& board : boards_) {
    if (const auto due = board->due()) until(*due);
  }
  // With no live stream the heartbeat wakes nobody, and nextHeartbeat_ may lie in the past until
  // something else ends the wait.
  if (server_->liveStreams() > 0) until(nextHeartbeat_);
  return static_cast<int>(std::min<long long>(wait, INT_MAX));
}

// The index is also the server's number for the board, since run() hands over the watches in the
// order of boards_. Lines in events are logged even when the read brings no change.
void WebService::readBoards() {
  const auto now = BoardFeed::Clock::now();
  for (std::size_t i = 0; i < boards_.size(); ++i) {
    std::vector<std::string> events;
    const auto change = boards_[i]->readIfDue(now, std::time(nullptr), events);
    logBoard(i, events);
    if (!change) continue;
    logBoard(i, change->events);
    server_->publish(i, *change);
  }
}

void WebService::logBoard(std::size_t board, const std::vector<std::string>& lines) const {
  // With several boards each line says whose it is.
  const std::string prefix = boards_.size() > 1 ? "board " + boards_[board]->name() + ": " : "";
  for (const std::string& line : lines) LogEvent(prefix + line);
}

int WebService::run() {
  std::vector<std::string> events;
  for (std::size_t i = 0; i < boards_.size(); ++i) {
    events.clear();
    const BoardChange first = boards_[i]->start(BoardFeed::Clock::now(), std::time(nullptr),
                                                settings_.allowNotify, events);
    events.insert(events.end(), first.events.begin(), first.events.end());
    logBoard(i, events);
  }
  const UniqueFd signals = StopSignals();

  const BoardFeed& first = *boards_.front();
  std::vector<const BoardWatch*> watches;
  // The server keeps these pointers. boards_ is declared before server_, so the feeds are
  // destroyed after the server that looks at them.
  for (const auto& board : boards_) watches.push_back(&board->watch());
  server_ = std::make_unique<WebServer>(settings_.server, std::move(watches));
  if (const std::string error = server_->start(); !error.empty()) {
    throw std::runtime_error(error);
  }
  RaiseDescriptorLimit(static_cast<rlim_t>(server_->connectionLimit()) + kOwnDescriptors);
  const ServerSettings& server = settings_.server;
  const std::string limits = std::string(server.token.empty() ? "no token" : "token required") +
                             ", at most " + std::to_string(server.maxLive) + " live connections";
  std::string shown;
  if (boards_.size() == 1) {
    shown = first.watch().shownFileName() + " (" +
            std::to_string(first.watch().view().nodes.size()) + " nodes, " + limits + ")";
  } else {
    shown = std::to_string(boards_.size()) + " boards:";
    for (const auto& board : boards_) {
      shown += std::string(board == boards_.front() ? " " : ", ") + board->name() + " (" +
               board->watch().shownFileName() + ", " +
               std::to_string(board->watch().view().nodes.size()) + " nodes)";
    }
    shown += "; " + limits;
  }
  LogEvent("listening on http://" + server_->address() + "/ for " + shown);
  if (!server.listen.loopback()) {
    LogEvent("the token travels in clear text unless an HTTPS proxy stands in front");
  }

  nextHeartbeat_ = BoardFeed::Clock::now() + kHeartbeat;
  std::vector<pollfd> waits;
  while (true) {
    // The order is fixed: the signals at 0, the server at 1, board i at i + 2. The checks below
    // rely on it.
    waits.clear();
    waits.push_back({signals.get(), POLLIN, 0});
    waits.push_back({server_->pollDescriptor(), POLLIN, 0});
    for (const auto& board : boards_) waits.push_back({board->descriptor(), POLLIN, 0});
    const int ready = ::poll(waits.data(), waits.size(), waitMs());
    // An interrupted wait is no failure: the turn goes on, and work that is due by the clock is
    // still done.
    if (ready < 0 && errno != EINTR) {
      throw std::runtime_error(std::string("cannot wait: ") + std::strerror(errno));
    }
    if ((waits[0].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      if (::read(signals.get(), &info, sizeof info) > 0) {
        LogEvent("stopping on signal " + std::to_string(info.ssi_signo));
      }
      break;
    }
    // Called whether or not its descriptor is ready, because the wait may have ended on the
    // server's own time limit.
    server_->run();
    const auto now = BoardFeed::Clock::now();
    for (std::size_t i = 0; i < boards_.size(); ++i) {
      if ((waits[i + 2].revents & POLLIN) == 0) continue;
      events.clear();
      boards_[i]->heard(now, events);
      logBoard(i, events);
    }
    readBoards();
    if (BoardFeed::Clock::now() >= nextHeartbeat_) {
      // Counted from now and not from the missed time, so a slow turn is followed by one heartbeat
      // and not by a burst of them.
      nextHeartbeat_ = BoardFeed::Clock::now() + kHeartbeat;
      server_->publishHeartbeat();
    }
  }
  server_->stop();
  LogEvent("stopped");
  return 0;
}

}  // namespace bellwort
