// bellwort-web: the board's node list for a browser, read-only and live. One thread waits on
// the HTTP server's sockets and a signal descriptor, and reads the board every second.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/codecs/escaped_text.h"
#include "platform/program/headless_platform.h"
#include "toolkit/failure.h"
#include "toolkit/program_info.h"
#include "web/access_token.h"
#include "web/board_watch.h"
#include "web/event_log.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace {

using bellwort::LogEvent;
using Clock = std::chrono::steady_clock;

constexpr auto kReadInterval = std::chrono::seconds(1);
constexpr auto kReadsInterval = std::chrono::seconds(5);

int Fail(const std::string& message, int status) {
  bellwort::ReportFailure("bellwort-web", message);
  return status;
}

int Serve(const bellwort::WebOptions& options) {
  const auto listen = bellwort::ParseListenAddress(options.listen);
  if (!listen) return Fail("--listen " + options.listen + ": not ADDRESS:PORT", 2);
  bellwort::ServerSettings settings;
  settings.listen = *listen;
  settings.maxLive = options.maxLive;
  settings.maxRequests = options.maxRequests;
  if (!options.tokenFile.empty()) {
    const bellwort::TokenFile token = bellwort::ReadTokenFile(options.tokenFile);
    if (!token.error.empty()) return Fail(token.error, 2);
    settings.token = token.token;
  } else if (!listen->loopback()) {
    return Fail("refusing to listen on " + options.listen +
                    " without a token: any address but loopback (127.0.0.1, [::1]) needs "
                    "--token-file FILE, a file readable by its owner only",
                2);
  }

  const auto headless = bellwort::HeadlessPlatform::open();
  bellwort::Platform& platform = headless->platform();
  bellwort::Configuration config;
  try {
    bellwort::ReadConfiguration(platform, config);
  } catch (const bellwort::RuntimeFailure&) {
    return Fail(
        "BELLWORT.CFG cannot be read in this directory (it must hold fourteen lines); start "
        "bellwort-web in the Bellwort directory",
        1);
  }
  bellwort::BoardWatch board(platform, config.line(bellwort::config_line::kNodeStatusFile),
                             config.line(bellwort::config_line::kCallerSearchList));
  if (const int error = board.open(); error != 0) {
    const auto path = platform.paths().resolve(board.nodeStatusFile());
    std::string message = "cannot open the node status file " + board.shownFileName() +
                          (path.error == 0 ? " (" + path.native + ")" : std::string()) +
                          ": DOS error " + std::to_string(error - 256);
    // Each drive that stopped the name, with the way to map it.
    for (const std::string& advice : platform.paths().mappingAdvice()) message += "; " + advice;
    return Fail(message, 1);
  }
  for (const std::string& event : board.read(std::time(nullptr)).events) LogEvent(event);

  // SIGINT and SIGTERM arrive as a descriptor, so the loop ends between two steps.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);

  bellwort::WebServer server(settings, board);
  if (const std::string error = server.start(); !error.empty()) return Fail(error, 1);
  LogEvent("listening on http://" + server.address() + "/ for " + board.shownFileName() + " (" +
           std::to_string(board.view().nodes.size()) + " nodes" +
           (settings.token.empty() ? ", no token" : ", token required") + ", at most " +
           std::to_string(settings.maxLive) + " live connections)");
  if (!listen->loopback()) {
    LogEvent("the token travels in clear text unless an HTTPS proxy stands in front");
  }

  auto nextRead = Clock::now() + kReadInterval;
  auto nextReads = Clock::now() + kReadsInterval;
  while (true) {
    const auto now = Clock::now();
    const auto untilRead =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextRead - now).count();
    int timeout = static_cast<int>(std::max<long long>(untilRead, 0));
    const int serverTimeout = server.timeoutMs();
    if (serverTimeout >= 0 && serverTimeout < timeout) timeout = serverTimeout;
    pollfd waits[2] = {{server.pollDescriptor(), POLLIN, 0}, {signals, POLLIN, 0}};
    ::poll(waits, 2, timeout);
    if ((waits[1].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      if (::read(signals, &info, sizeof info) > 0) {
        LogEvent("stopping on signal " + std::to_string(info.ssi_signo));
      }
      break;
    }
    server.run();
    if (Clock::now() >= nextRead) {
      nextRead += kReadInterval;
      if (nextRead < Clock::now()) nextRead = Clock::now() + kReadInterval;
      const bellwort::BoardChange change = board.read(std::time(nullptr));
      for (const std::string& event : change.events) LogEvent(event);
      server.publish(change);
    }
    if (Clock::now() >= nextReads) {
      nextReads = Clock::now() + kReadsInterval;
      server.publishReads();
    }
  }
  server.stop();
  ::close(signals);
  LogEvent("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bellwort::ParsedOptions parsed = bellwort::ParseWebOptions(arguments);
  if (parsed.options.help) {
    std::fputs(bellwort::kWebHelp, stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("bellwort-web v4.0 (Bellwort %s)\n", bellwort::SuiteVersion());
    return 0;
  }
  if (!parsed.error.empty()) {
    return Fail(parsed.error + " (bellwort-web --help tells the options)", 2);
  }
  try {
    return Serve(parsed.options);
  } catch (const std::invalid_argument& failure) {
    return Fail(failure.what(), 2);
  } catch (const std::exception& failure) {
    return Fail(failure.what(), 1);
  } catch (...) {
    return Fail("stopped by an unexpected failure", 1);
  }
}
