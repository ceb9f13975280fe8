#include "toolkit/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix_io.h"
#include "toolkit/failure.h"

namespace bellwort {

std::vector<std::string> ReadTextLines(Platform& platform, std::string_view dosName,
                                       std::size_t maxLines) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) throw RuntimeFailure(path.error, "cannot open " + std::string(dosName));
  const int fd = ::open(path.native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw RuntimeFailure(DosPaths::errorFromErrno(errno, path.native),
                         "cannot open " + std::string(dosName));
  }
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;  // bytes of a line not yet ended
  char buffer[8192];
  bool done = false;
  while (!done) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw RuntimeFailure(DosPaths::errorFromErrno(error, path.native), "cannot read file");
    }
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (!current.empty() && current.back() == '\r') current.pop_back();
        lines.push_back(std::move(current));
        current.clear();
        pending = false;
        if (maxLines != 0 && lines.size() >= maxLines) {
          done = true;
          break;
        }
      } else {
        current.push_back(c);
        pending = true;
      }
    }
  }
  ::close(fd);
  if (pending && (maxLines == 0 || lines.size() < maxLines)) {
    if (!current.empty() && current.back() == '\r') current.pop_back();
    lines.push_back(std::move(current));
  }
  return lines;
}

WriteResult WriteTextLines(Platform& platform, std::string_view dosName,
                           const std::vector<std::string>& lines) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) {
    return {false, path.error, "cannot reach " + std::string(dosName)};
  }
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  // A settings file reached through a symbolic link is replaced where the link points, so
  // the link stays; the new file takes the old one's permissions and, when we may, owner.
  std::string target = path.native;
  if (char* real = ::realpath(path.native.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t permissions = 0666 & ~mask;
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed) {
    permissions = old.st_mode & 07777;
    // A file nobody may write is read-only, as DOS's attribute made it: it is not replaced.
    if ((old.st_mode & 0222) == 0) {
      return {false, dos_error::kAccessDenied, std::string(dosName) + " is read-only"};
    }
  }

  const std::string temporary = target + ".bw-new";
  auto failure = [&](const char* what) {
    const int error = errno;
    WriteResult result{
        false, DosPaths::errorFromErrno(error, temporary),
        std::string(what) + " " + std::string(dosName) + ": " + std::strerror(error)};
    return result;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return failure("cannot write");
  const Transfer written = WriteFully(fd, content.data(), content.size());
  if (written.done < content.size()) {
    // A write that took nothing yet gave no error is told as an I/O error.
    errno = written.error != 0 ? written.error : EIO;
    WriteResult result = failure("cannot write");
    ::close(fd);
    ::unlink(temporary.c_str());
    return result;
  }
  if (existed && ::geteuid() == 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  if (::fchmod(fd, permissions) != 0 || ::fsync(fd) != 0) {
    WriteResult result = failure("cannot write");
    ::close(fd);
    ::unlink(temporary.c_str());
    return result;
  }
  if (::close(fd) != 0) {
    WriteResult result = failure("cannot write");
    ::unlink(temporary.c_str());
    return result;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    WriteResult result = failure("cannot replace");
    ::unlink(temporary.c_str());
    return result;
  }
  return {};
}

}  // namespace bellwort
