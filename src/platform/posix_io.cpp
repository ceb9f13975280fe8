// Whole transfers through a file descriptor.
#include "platform/posix_io.h"

#include <unistd.h>

#include <cerrno>

namespace bellwort {

Transfer ReadFully(int fd, void* data, std::size_t size) {
  auto* const bytes = static_cast<char*>(data);
  Transfer transfer;
  while (transfer.done < size) {
    const ssize_t n = ::read(fd, bytes + transfer.done, size - transfer.done);
    if (n < 0) {
      if (errno == EINTR) continue;
      transfer.error = errno;
      break;
    }
    if (n == 0) break;
    transfer.done += static_cast<std::size_t>(n);
  }
  return transfer;
}

Transfer WriteFully(int fd, const void* data, std::size_t size) {
  const auto* const bytes = static_cast<const char*>(data);
  Transfer transfer;
  while (transfer.done < size) {
    const ssize_t n = ::write(fd, bytes + transfer.done, size - transfer.done);
    if (n < 0) {
      if (errno == EINTR) continue;
      transfer.error = errno;
      break;
    }
    if (n == 0) break;
    transfer.done += static_cast<std::size_t>(n);
  }
  return transfer;
}

}  // namespace bellwort
