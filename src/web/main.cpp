// bellwort-web: the board's node list for a browser, read-only and live. The command line is
// checked here; the service (web_service.h) then owns the boards and the one loop.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/codecs/escaped_text.h"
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

int Serve(const bellwort::WebOptions& options) {
  Checked checked = CheckOptions(options);
  if (!checked.error.empty()) return Fail(checked.error, checked.status);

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
  std::vector<std::unique_ptr<bellwort::BoardFeed>> boards;
  boards.push_back(std::make_unique<bellwort::BoardFeed>(
      "main", platform, config.line(bellwort::config_line::kNodeStatusFile),
      config.line(bellwort::config_line::kCallerSearchList)));
  if (const std::string error = boards.back()->open(); !error.empty()) return Fail(error, 1);
  bellwort::WebService service(std::move(checked.settings), std::move(boards));
  return service.run();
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
