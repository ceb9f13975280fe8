// The system's own file calls, and the one open of every data file.
#include "platform/files/file_calls.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace bellwort {

int FileCalls::SystemOpen(const char* path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int FileCalls::SystemOpenAt(int folder, const char* name, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::openat(folder, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int FileCalls::SystemRenameAt(int folder, const char* from, const char* to) {
  return ::renameat(folder, from, folder, to);
}

int FileCalls::SystemFsync(int fd) {
  return ::fsync(fd);
}

UniqueFd OpenDataFile(const FileCalls& calls, const std::string& nativePath, int flags, mode_t mode,
                      DataFileKind kind) {
  UniqueFd fd(calls.open(nativePath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
  if (!fd) {
    // A FIFO opened for writing with no reader: refused at once rather than waited for.
    if (errno == ENXIO || errno == EWOULDBLOCK) errno = EACCES;
    return fd;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return UniqueFd();
  const bool device = S_ISCHR(info.st_mode) && kind == DataFileKind::kFileOrDevice;
  if (!S_ISREG(info.st_mode) && !device) {
    fd.reset();
    errno = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
    return fd;
  }
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return UniqueFd();
  return fd;
}

}  // namespace bellwort
