/*
 * Keeps one read handle on the node status file and fills a NodeTable through it. size() is where
 * a replaced file is noticed: it compares the file at the name with the open handle, moves the
 * handle over when they differ and sets replaced_. read() uses that mark, with the size and head
 * the layout was last told from, to decide whether the table must be reshaped before its pieces
 * are read. A refresh therefore needs a successful open() first, then size(), then read() with
 * that size.
 */
#include "monitor/nodemon/node_status_file.h"

#include <sys/stat.h>
#include <unistd.h>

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
  // A negative handle means open() never succeeded on this object, so it holds nothing to close.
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

std::string NodeStatusFile::head(std::int64_t fileSize) {
  std::string bytes(
      static_cast<std::size_t>(std::clamp<std::int64_t>(fileSize, 0, kNodeFileHeaderSize)), '\0');
  if (!bytes.empty() && !readAt(0, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

bool NodeStatusFile::readAt(std::int64_t offset, char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // pread takes its own offset, so no file position has to be kept between calls. A result of 0
    // is the end of the file and ends the loop as a failure, with the bytes got so far left in
    // place.
    const ssize_t got = ::pread(handle_, bytes + done, count - done,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

NodeFileShape NodeStatusFile::shape(std::int64_t fileSize) {
  toldHead_ = head(fileSize);
  toldSize_ = fileSize;
  return DetectNodeFileShape(toldHead_, fileSize);
}

std::int64_t NodeStatusFile::read(NodeTable& table, std::int64_t fileSize) {
  // Cheap beside the read itself: six bytes, told apart from the last ones.
  std::string first = head(fileSize);
  // toldSize_ starts at -1, which no real size matches, so a first read tells the layout even when
  // shape() was not called before.
  if (replaced_ || fileSize != toldSize_ || first != toldHead_) {
    table.reshape(DetectNodeFileShape(first, fileSize));
    toldHead_ = std::move(first);
    toldSize_ = fileSize;
    replaced_ = false;
  }
  // Taken only after reshape(), which can replace the table's buffer and would leave earlier
  // pointers dangling.
  const std::vector<NodeTable::Piece> pieces = table.pieces();
  std::int64_t wanted = 0;
  for (const NodeTable::Piece& piece : pieces) {
    // Counts only what lies inside the file: a 954-byte piece at offset 0 of a 900-byte file adds
    // 900, and a piece starting past the end adds 0.
    wanted += std::clamp<std::int64_t>(fileSize - piece.fileOffset, 0,
                                       static_cast<std::int64_t>(piece.size));
  }
  read(pieces);
  return wanted;
}

void NodeStatusFile::read(std::span<const NodeTable::Piece> pieces) {
  // One block as a rule; a piece larger than one read can ask for follows in more.
  constexpr std::size_t kLargestBlock = std::size_t{1} << 30;
  for (const NodeTable::Piece& piece : pieces) {
    for (std::size_t done = 0; done < piece.size;) {
      const std::size_t count = std::min(piece.size - done, kLargestBlock);
      // A short read leaves the rest as it was; so does a failed one.
      if (!readAt(piece.fileOffset + static_cast<std::int64_t>(done), piece.bytes + done, count)) {
        break;
      }
      done += count;
    }
  }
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
  // Device and inode together identify a file, so a rewrite in place keeps the handle while a new
  // file under the same name does not.
  if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return true;
  NodeStatusFile replacement(platform_, dosName_);
  if (replacement.open() != 0) return true;
  // After the swap the local object owns the old handle, and its destructor closes it on return.
  std::swap(handle_, replacement.handle_);
  replaced_ = true;
  return true;
}

}  // namespace bellwort
