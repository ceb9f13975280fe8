/*
 * Turns record numbers into byte offsets and reads them with positioned reads, so no read depends
 * on where an earlier one stopped. The constructor settles whether there is a file at all; an
 * empty descriptor then stands for a missing file, and the later methods check it before they
 * touch the system. The single-record and block reads all end in readBlockInto, while fetchAhead
 * only warms the page cache.
 */
#include "toolkit/record_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "toolkit/failure.h"

namespace bellwort {

// The remainder is doubled so that the half is compared in whole numbers. With 128-byte records,
// 320 bytes are 2.5 records and give 2, while 448 bytes are 3.5 and give 4. recordSize must not be
// zero.
std::int64_t RecordCountFor(std::int64_t length, std::size_t recordSize) {
  const auto size = static_cast<std::int64_t>(recordSize);
  std::int64_t count = length / size;
  const std::int64_t remainder2 = (length % size) * 2;
  if (remainder2 > size || (remainder2 == size && count % 2 == 1)) ++count;
  return count;
}

RecordFile::RecordFile(Platform& platform, std::string_view dosName, std::size_t recordSize)
    : recordSize_(recordSize) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) {
    throw RuntimeFailure(path.error, "cannot open " + std::string(dosName));
  }
  nativePath_ = path.native;
  fd_ = OpenDataFile(platform.paths().calls(), nativePath_, O_RDONLY);
  if (fd_) return;
  const int dosError = DosPaths::errorFromErrno(errno, nativePath_);
  // Only this error leaves the object usable without a descriptor; any other one throws below.
  if (dosError == dos_error::kFileNotFound) return;
  throw RuntimeFailure(dosError, "cannot open " + std::string(dosName));
}

std::int64_t RecordFile::length() const {
  if (missing()) return 0;
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) {
    throw RuntimeFailure(DosPaths::errorFromErrno(errno, nativePath_), "cannot measure file");
  }
  return info.st_size;
}

std::int64_t RecordFile::recordCount() const {
  return RecordCountFor(length(), recordSize_);
}

std::string RecordFile::read(std::int64_t n) const {
  return readBlock(n, 1);
}

std::string RecordFile::readBlock(std::int64_t n, std::int64_t count) const {
  std::string block;
  readBlockInto(block, n, count);
  return block;
}

void RecordFile::readBlockInto(std::string& block, std::int64_t n, std::int64_t count) const {
  // A count of zero or less gives an empty block, and a record number below 1 gives one of zeros.
  block.resize(count <= 0 ? 0 : static_cast<std::size_t>(count) * recordSize_);
  std::size_t total = 0;
  if (n >= 1 && !block.empty() && !missing()) {
    const off_t start = static_cast<off_t>(n - 1) * static_cast<off_t>(recordSize_);
    while (total < block.size()) {
      const ssize_t got = ::pread(fd_.get(), block.data() + total, block.size() - total,
                                  start + static_cast<off_t>(total));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw RuntimeFailure(DosPaths::errorFromErrno(errno, nativePath_), "cannot read file");
      }
      // A short read is no end yet: the loop goes on from total until pread returns 0.
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
    }
  }
  // resize keeps the old bytes of a reused buffer, so without this a former block would show
  // through past the end of the file.
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(total), block.end(), '\0');
}

namespace {

// Whether the byte at offset is in the page cache: a read that may not wait for the disk.
bool Cached(int fd, off_t offset) {
  char byte = 0;
  iovec one{&byte, 1};
  return ::preadv2(fd, &one, 1, offset, RWF_NOWAIT) >= 0;
}

int DevNull() {
  // Opened at the first call and shared by every RecordFile from then on.
  static const UniqueFd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  return devNull.get();
}

}  // namespace

void RecordFile::fetchAhead(std::int64_t n, std::int64_t count) const {
  if (n < 1 || count <= 0 || missing()) return;
  const auto size = static_cast<off_t>(recordSize_);
  off_t offset = static_cast<off_t>(n - 1) * size;
  // end is one past the last byte: for 128-byte records, n 3 and count 2 span 256 to 512, and byte
  // 511 is the one probed.
  const off_t end = offset + static_cast<off_t>(count) * size;
  if (Cached(fd_.get(), offset) && Cached(fd_.get(), end - 1)) return;
  const int sink = DevNull();
  while (sink >= 0 && offset < end) {
    // sendfile moves offset on by what it sent, so a repeat resumes there and the advice below
    // covers just the rest.
    const ssize_t sent =
        ::sendfile(sink, fd_.get(), &offset, static_cast<std::size_t>(end - offset));
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) break;  // the end of the file, or a file system that cannot send
  }
  if (offset < end) {  // what could not be streamed is at least asked for
    ::posix_fadvise(fd_.get(), offset, end - offset, POSIX_FADV_WILLNEED);
  }
}

}  // namespace bellwort
