// Whole transfers through a file descriptor.
#include "platform/files/posix_io.h"

#include <unistd.h>

#include <cerrno>

namespace bellwort {

namespace {

// Calls move(done) until size bytes are done; move returns what read(2) or write(2) did.
template <typename Move>
Transfer Whole(std::size_t size, Move move) {
  Transfer transfer;
  while (transfer.done < size) {
    const ssize_t n = move(transfer.done);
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

}  // namespace

Transfer ReadFully(int fd, void* data, std::size_t size) {
  auto* const bytes = static_cast<char*>(data);
  return Whole(size, [&](std::size_t done) { return ::read(fd, bytes + done, size - done); });
}

Transfer WriteFully(int fd, const void* data, std::size_t size) {
  const auto* const bytes = static_cast<const char*>(data);
  return Whole(size, [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
}

}  // namespace bellwort
