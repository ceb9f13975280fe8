#include "monitor/nodemon/node_status_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "toolkit/dos_file.h"
#include "toolkit/failure.h"
#include "toolkit/record_file.h"

namespace bellwort {

NodeStatusFile::NodeStatusFile(Platform& platform, std::string dosName)
    : platform_(platform), dosName_(std::move(dosName)) {}

NodeStatusFile::~NodeStatusFile() {
  if (handle_ < 0) return;
  int error = 0;
  DosOpen(platform_, 0, "", 0, 0, handle_, error);
}

int NodeStatusFile::open() {
  constexpr int kReadDenyNone = access::kRead | access::kDenyNone;  // 40h
  int error = 0;
  int handle = -1;
  DosOpen(platform_, 0, dosName_ + '\0', kReadDenyNone, 0, handle, error);
  if (error == 0) handle_ = handle;
  return error;
}

std::int64_t NodeStatusFile::size(int& error) {
  if (!followReplacement()) {
    // Moved away or deleted: nothing stands at the name, which reads as an empty file.
    error = 0;
    return 0;
  }
  std::int64_t length = 0;
  FileSize(handle_, length, error);
  return error == 0 ? length : 0;
}

NodeFileShape NodeStatusFile::shape(std::int64_t fileSize) {
  char head[kNodeFileHeaderSize] = {};
  int count = static_cast<int>(std::clamp<std::int64_t>(fileSize, 0, sizeof head));
  int error = 0;
  std::int64_t length = 0;
  FileSize(handle_, length, error);  // back to the first byte
  if (error == 0 && count > 0) BlockRead(handle_, 0, head, count, error);
  if (error != 0) count = 0;
  FileSize(handle_, length, error);  // where the next read starts
  return DetectNodeFileShape(std::string_view(head, static_cast<std::size_t>(count)), fileSize);
}

std::int64_t NodeStatusFile::read(NodeTable& table, std::int64_t fileSize) {
  if (replaced_) {
    table.reshape(shape(fileSize));
    replaced_ = false;
  }
  const std::int64_t wanted =
      std::clamp<std::int64_t>(fileSize, 0, static_cast<std::int64_t>(table.byteSize()));
  // One block as a rule; a table larger than one read can ask for follows in more.
  constexpr std::int64_t kLargestBlock = 1 << 30;
  std::int64_t done = 0;
  while (done < wanted) {
    int count = static_cast<int>(std::min(wanted - done, kLargestBlock));
    const int asked = count;
    int error = 0;
    BlockRead(handle_, 0, table.data() + done, count, error);
    if (error != 0 || count < asked) break;
    done += count;
  }
  return wanted;
}

bool NodeStatusFile::reachable() {
  try {
    RecordFile probe(platform_, dosName_, kNodeRecordSize);
    return true;
  } catch (const RuntimeFailure&) {
    return false;
  }
}

bool NodeStatusFile::followReplacement() {
  const ResolvedPath path = platform_.paths().resolve(dosName_);
  struct stat named {};
  struct stat held {};
  if (path.error != 0) return true;
  if (::stat(path.native.c_str(), &named) != 0) {
    return DosPaths::errorFromErrno(errno, path.native) != dos_error::kFileNotFound;
  }
  if (::fstat(handle_, &held) != 0) return true;
  if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return true;
  NodeStatusFile replacement(platform_, dosName_);
  if (replacement.open() != 0) return true;
  std::swap(handle_, replacement.handle_);
  replaced_ = true;
  return true;
}

}  // namespace bellwort
