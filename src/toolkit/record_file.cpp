#include "toolkit/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "toolkit/failure.h"

namespace bellwort {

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
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
    }
  }
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(total), block.end(), '\0');
}

void RecordFile::willNeed(std::int64_t n, std::int64_t count) const {
  if (n < 1 || count <= 0 || missing()) return;
  const auto size = static_cast<off_t>(recordSize_);
  ::posix_fadvise(fd_.get(), static_cast<off_t>(n - 1) * size, static_cast<off_t>(count) * size,
                  POSIX_FADV_WILLNEED);
}

}  // namespace bellwort
