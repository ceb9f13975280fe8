#include "web/event_log.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/codecs/escaped_text.h"

namespace bellwort {

void LogEvent(std::string_view line) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::string text = stamp;
  text += "bellwort-web: ";
  text += EscapedUtf8Text(line);
  text += '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace bellwort
