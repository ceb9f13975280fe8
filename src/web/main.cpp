// bellwort-web: the board's node list for a browser, read-only and live. The command line is
// checked here; the service (web_service.h) then owns the boards and the one loop.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/codecs/escaped_text.h"
#include "platform/files/unique_fd.h"
#include "platform/program/headless_platform.h"
#include "toolkit/failure.h"
#include "toolkit/program_info.h"
#include "web/access_token.h"
#include "web/board_feed.h"
#include "web/web_options.h"
#include "web/web_service.h"

namespace {

int Fail(const std::string& message, int status) {
  bellwort::ReportFailure("bellwort-web", message);
  return status;
}

// The listener and the token as the options ask; a failure's message and exit status.
struct Checked {
  bellwort::ServiceSettings settings;
  std::string error;
  int status = 0;
};

Checked CheckOptions(const bellwort::WebOptions& options) {
  Checked checked;
  const auto listen = bellwort::ParseListenAddress(options.listen);
  if (!listen) return {{}, "--listen " + options.listen + ": not ADDRESS:PORT", 2};
  bellwort::ServerSettings& settings = checked.settings.server;
  settings.listen = *listen;
  settings.maxLive = options.maxLive;
  settings.maxRequests = options.maxRequests;
  checked.settings.allowNotify = !options.noInotify;
  if (!options.tokenFile.empty()) {
    const bellwort::TokenFile token = bellwort::ReadTokenFile(options.tokenFile);
    if (!token.error.empty()) return {{}, token.error, 2};
    settings.token = token.token;
  } else if (!listen->loopback()) {
    return {{},
            "refusing to listen on " + options.listen +
                " without a token: any address but loopback (127.0.0.1, [::1]) needs "
                "--token-file FILE, a file readable by its owner only",
            2};
  }
  return checked;
}

// The current directory moved to a board's for a while: its BELLWORT.CFG, BELLWORT.DRV and
// relative names are found there, as for a program started in it.
class InDirectory {
 public:
  explicit InDirectory(const std::string& directory)
      : back_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (!back_ || ::chdir(directory.c_str()) != 0) error_ = std::strerror(errno);
  }
  ~InDirectory() {
    // Every board's folder was made absolute first, so a failure here misleads no later one.
    if (back_ && ::fchdir(back_.get()) != 0) {
      bellwort::ReportFailure("bellwort-web", std::string("cannot return to the starting "
                                                          "directory: ") +
                                                  std::strerror(errno));
    }
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  const std::string& error() const { return error_; }

 private:
  bellwort::UniqueFd back_;
  std::string error_;
};

// A name of BELLWORT.CFG as it stands in the board's directory: relative names are taken
// against it now, so that they hold when the directory is left.
std::string Anchored(bellwort::Platform& platform, const std::string& name) {
  // A name without a drive letter is taken against the current directory or its drive.
  if (name.empty() || (name.size() >= 2 && name[1] == ':')) return name;
  const bellwort::ResolvedPath path = platform.paths().resolve(name);
  return path.error == 0 ? bellwort::AbsoluteHostPath(path.native) : name;
}

struct OpenBoard {
  std::unique_ptr<bellwort::HeadlessPlatform> platform;
  std::unique_ptr<bellwort::BoardFeed> feed;
};

// One board, its settings read in its directory (empty: the current one); an error message
// and exit status when it cannot be followed.
OpenBoard OpenOne(const std::string& name, const std::string& directory, std::string& error) {
  std::optional<InDirectory> there;
  const std::string which = directory.empty() ? "" : "board " + name + ": ";
  if (!directory.empty()) {
    there.emplace(directory);
    if (!there->error().empty()) {
      error = which + "cannot enter " + bellwort::EscapedText(directory) + ": " + there->error();
      return {};
    }
  }
  OpenBoard board;
  board.platform = bellwort::HeadlessPlatform::open();
  bellwort::Platform& platform = board.platform->platform();
  bellwort::Configuration config;
  try {
    bellwort::ReadConfiguration(platform, config);
  } catch (const bellwort::RuntimeFailure&) {
    error = directory.empty()
                ? "BELLWORT.CFG cannot be read in this directory (it must hold fourteen lines); "
                  "start bellwort-web in the Bellwort directory"
                : which + "BELLWORT.CFG cannot be read in " + bellwort::EscapedText(directory) +
                      " (it must hold fourteen lines)";
    return {};
  }
  const std::string nodes = config.line(bellwort::config_line::kNodeStatusFile);
  const std::string list = config.line(bellwort::config_line::kCallerSearchList);
  board.feed = std::make_unique<bellwort::BoardFeed>(
      name, platform, directory.empty() ? nodes : Anchored(platform, nodes),
      directory.empty() || list.size() <= 3 ? list : Anchored(platform, list));
  if (const std::string failed = board.feed->open(); !failed.empty()) {
    error = which + failed;
    return {};
  }
  return board;
}

int Serve(const bellwort::WebOptions& options) {
  Checked checked = CheckOptions(options);
  if (!checked.error.empty()) return Fail(checked.error, checked.status);

  std::vector<bellwort::BoardOption> wanted = options.boards;
  for (bellwort::BoardOption& board : wanted) {
    board.directory = bellwort::AbsoluteHostPath(board.directory);
  }
  if (wanted.empty()) wanted.push_back({bellwort::kDefaultBoardName, ""});
  std::vector<OpenBoard> open;
  std::vector<std::unique_ptr<bellwort::BoardFeed>> feeds;
  for (const bellwort::BoardOption& board : wanted) {
    std::string error;
    open.push_back(OpenOne(board.name, board.directory, error));
    if (!error.empty()) return Fail(error, 1);
    feeds.push_back(std::move(open.back().feed));
  }
  bellwort::WebService service(std::move(checked.settings), std::move(feeds));
  return service.run();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bellwort::ParsedOptions parsed = bellwort::ParseWebOptions(arguments);
  // Help and version come before the error check, so either is answered even if the parser also
  // reported an error.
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
    // This type derives from std::exception, so its handler has to stand first to give status 2,
    // as for a wrong option, instead of 1.
    return Fail(failure.what(), 2);
  } catch (const std::exception& failure) {
    return Fail(failure.what(), 1);
  } catch (...) {
    return Fail("stopped by an unexpected failure", 1);
  }
}
