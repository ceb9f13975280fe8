#include "web/board_watch.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>

#include "settings/caller_list.h"
#include "toolkit/failure.h"

namespace bellwort {

namespace {

constexpr int kDosErrorBase = 256;

std::string DosErrorText(int dosError) {
  switch (dosError) {
    case dos_error::kFileNotFound: return "file not found";
    case dos_error::kPathNotFound: return "path not found";
    case dos_error::kTooManyOpenFiles: return "too many open files";
    case dos_error::kAccessDenied: return "access denied";
    case dos_error::kInvalidHandle: return "invalid handle";
    case dos_error::kInvalidDrive: return "drive not mapped (set BELLWORT_DRIVE_X)";
    case dos_error::kReadFault: return "read fault";
    default: return "DOS error " + std::to_string(dosError);
  }
}

// What identifies a version of a file: device, inode, size and change time.
std::string FileStamp(const struct stat& info) {
  return std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
         std::to_string(info.st_size) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
         std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

BoardWatch::BoardWatch(Platform& platform, std::string nodeStatusFile, std::string callerSearchList)
    : platform_(platform),
      nodeStatusFile_(std::move(nodeStatusFile)),
      callerSearchList_(std::move(callerSearchList)),
      shownFile_(BoardText(nodeStatusFile_)),
      shownList_(BoardText(callerSearchList_)) {
  view_.layout = "53-byte";
}

BoardWatch::~BoardWatch() = default;

int BoardWatch::open() {
  auto file = std::make_unique<NodeStatusFile>(platform_, nodeStatusFile_);
  const int error = file->open();
  if (error == 0) file_ = std::move(file);
  return error;
}

std::string BoardWatch::reachability() const {
  const ResolvedPath path = platform_.paths().resolve(nodeStatusFile_);
  if (path.error != 0) return DosErrorText(path.error);
  struct stat info {};
  if (::stat(path.native.c_str(), &info) != 0) {
    return DosErrorText(DosPaths::errorFromErrno(errno, path.native));
  }
  return {};
}

bool BoardWatch::refreshWatchList(std::vector<std::string>& events) {
  if (callerSearchList_.size() <= 3) return false;
  const ResolvedPath path = platform_.paths().resolve(callerSearchList_);
  struct stat info {};
  std::string stamp = "missing";
  if (path.error == 0 && ::stat(path.native.c_str(), &info) == 0) stamp = FileStamp(info);
  if (stamp == watchListStamp_) return false;
  watchListStamp_ = stamp;
  WatchList names;
  try {
    const CallerList list = ReadCallerList(platform_, callerSearchList_);
    if (list.complete()) {
      names.assign(list.names.begin(), list.names.end());
      events.push_back("caller search list " + shownList_ +
                       " read: " + std::to_string(names.size()) + " names");
    } else {
      events.push_back("caller search list " + shownList_ +
                       " holds fewer than ten lines: no caller is marked as watched");
    }
  } catch (const RuntimeFailure& failure) {
    events.push_back("caller search list " + shownList_ + " cannot be read (" +
                     DosErrorText(failure.dosError()) + "): no caller is marked as watched");
  }
  if (names == watchList_) return false;
  watchList_ = std::move(names);
  return true;
}

BoardChange BoardWatch::read(std::int64_t now) {
  BoardChange change;
  const bool watchListChanged = refreshWatchList(change.events);
  ++view_.reads;
  view_.readAt = now;

  std::string error = reachability();
  std::int64_t size = 0;
  if (error.empty() && file_) {
    int sizeError = 0;
    size = file_->size(sizeError);
    if (sizeError != 0) error = DosErrorText(sizeError - kDosErrorBase);
  } else if (!file_) {
    error = "not open";
  }
  if (!error.empty()) {
    error = "The node status file " + shownFile_ + " cannot be read: " + error;
    if (error != view_.error) {
      view_.error = error;
      change.whole = true;
      change.events.push_back(error);
    }
    return change;
  }
  if (!view_.error.empty()) {
    view_.error.clear();
    change.whole = true;
    change.events.push_back("the node status file " + shownFile_ + " can be read again");
  }

  const int count = NodeCountFor(size);
  if (!table_ || table_->count() != count) {
    table_ = std::make_unique<NodeTable>(count);
    lastBytes_.clear();
    change.whole = true;
    change.events.push_back("the node status file " + shownFile_ + " holds " +
                            std::to_string(count) + " nodes");
  }
  file_->read(*table_, size);
  const std::string_view bytes(table_->data(), table_->byteSize());
  std::vector<NodeView> nodes(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    const std::size_t at = static_cast<std::size_t>(n - 1);
    const std::string_view record = table_->record(n);
    const bool same = !watchListChanged && lastBytes_.size() == bytes.size() &&
                      lastBytes_.compare(at * kNodeRecordSize, kNodeRecordSize, record) == 0;
    if (same && at < view_.nodes.size()) {
      nodes[at] = std::move(view_.nodes[at]);
      continue;
    }
    nodes[at] = ViewOfRecord(n, record, watchList_);
    if (!change.whole && at < view_.nodes.size() && nodes[at] == view_.nodes[at]) continue;
    change.nodes.push_back(n);
    if (!change.whole) {
      const NodeView& node = nodes[at];
      change.events.push_back("node " + std::to_string(n) + ": " + node.statusText +
                              (node.callerText.empty() ? "" : ", " + node.callerText) +
                              (node.watchedAs ? " (watched: " + *node.watchedAs + ")" : ""));
    }
  }
  if (change.whole) change.nodes.clear();
  view_.nodes = std::move(nodes);
  lastBytes_.assign(bytes);
  return change;
}

}  // namespace bellwort
