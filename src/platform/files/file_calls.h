// The system calls through which the file layer opens, replaces and syncs files, gathered in
// one table that the path mapping carries. The programs use the system's own; a test puts in
// one that fails the way a real system can where a test cannot make it fail (an open refused
// to root, a rename refused by a file server).
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/files/unique_fd.h"

namespace bellwort {

struct FileCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open = SystemOpen;
  // A name in the folder of a descriptor: the replace of a file works on its folder alone.
  std::function<int(int folder, const char* name, int flags, mode_t mode)> openAt = SystemOpenAt;
  std::function<int(int folder, const char* from, const char* to)> renameAt = SystemRenameAt;
  std::function<int(int fd)> fsync = SystemFsync;

  static int SystemOpen(const char* path, int flags, mode_t mode);
  static int SystemOpenAt(int folder, const char* name, int flags, mode_t mode);
  static int SystemRenameAt(int folder, const char* from, const char* to);
  static int SystemFsync(int fd);
};

// What a data file may be: a record file (the node status file above all) may be a character
// device, a text file only a regular file, since a device such as /dev/zero never ends.
enum class DataFileKind { kFileOrDevice, kRegular };

// Opens a data file without ever waiting in open(2): a FIFO, a socket or a device that would
// block is never waited for. Only a regular file or (kFileOrDevice) a character device is
// taken; anything else (a directory, a FIFO, a socket, a block device) fails with EISDIR or
// EACCES, the access denied of DOS. The descriptor comes back in blocking mode. On failure
// errno tells why.
UniqueFd OpenDataFile(const FileCalls& calls, const std::string& nativePath, int flags,
                      mode_t mode = 0666, DataFileKind kind = DataFileKind::kFileOrDevice);

}  // namespace bellwort
