// Whole transfers through a file descriptor: read(2) and write(2) go on after a signal and
// after a short transfer until the buffer is done, the file ends or a call fails.
#pragma once

#include <cstddef>

namespace bellwort {

struct Transfer {
  std::size_t done = 0;  // bytes moved
  int error = 0;         // errno of the call that failed; 0 when none did
};

// Fewer bytes than asked without an error: the file ended.
Transfer ReadFully(int fd, void* data, std::size_t size);

// Fewer bytes than asked without an error: a write took nothing.
Transfer WriteFully(int fd, const void* data, std::size_t size);

}  // namespace bellwort
