#include "web/board_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "settings/caller_list.h"
#include "toolkit/failure.h"

namespace bellwort {

namespace {

// File errors come as this base plus the DOS error code, so 258 means DOS error 2; read takes the
// base off before it looks up the text.
constexpr int kDosErrorBase = 256;

std::string DosErrorText(int dosError) {
  switch (dosError) {
    case dos_error::kFileNotFound: return "file not found";
    case dos_error::kPathNotFound: return "path not found";
    case dos_error::kTooManyOpenFiles: return "too many open files";
    case dos_error::kAccessDenied: return "access denied";
    case dos_error::kInvalidHandle: return "invalid handle";
    case dos_error::kInvalidDrive:
      return "its drive is not mapped (BELLWORT.DRV, BELLWORT_DRIVE_X)";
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
  // The file is kept only when it opened. While file_ is null, read reports "not open", whatever
  // reachability found.
  if (error == 0) file_ = std::move(file);
  return error;
}

// Resolves the DOS name and asks the system for it anew on every read, so a file or drive that
// goes away after open is noticed.
std::string BoardWatch::reachability() const {
  const ResolvedPath path = platform_.paths().resolve(nodeStatusFile_);
  if (path.error != 0) return DosErrorText(path.error);
  struct stat info {};
  if (::stat(path.native.c_str(), &info) != 0) {
    return DosErrorText(DosPaths::errorFromErrno(errno, path.native));
  }
  return {};
}

void BoardWatch::refreshWatchList(std::vector<std::string>& events) {
  if (callerSearchList_.size() <= 3) return;
  const ResolvedPath path = platform_.paths().resolve(callerSearchList_);
  struct stat info {};
  std::string stamp = "missing";
  if (path.error == 0 && ::stat(path.native.c_str(), &info) == 0) stamp = FileStamp(info);
  if (stamp == watchListStamp_) return;
  watchListStamp_ = stamp;
  WatchList names;
  try {
    const CallerList list = ReadCallerList(platform_, callerSearchList_);
    if (list.complete()) {
      names.assign(list.names.begin(), list.names.end());
      // An empty-slot mark is no name: it never alerts, so it is not counted.
      const auto alerting = std::count_if(
          names.begin(), names.end(), [](const std::string& name) { return name != kEmptySlot; });
      events.push_back("caller search list " + shownList_ + " read: " + std::to_string(alerting) +
                       " names");
    } else {
      events.push_back("caller search list " + shownList_ +
                       " holds fewer than ten lines: no caller is marked as watched");
    }
  } catch (const RuntimeFailure& failure) {
    events.push_back("caller search list " + shownList_ + " cannot be read (" +
                     DosErrorText(failure.dosError()) + "): no caller is marked as watched");
  }
  watchList_ = std::move(names);
}

BoardChange BoardWatch::read(std::int64_t now) {
  BoardChange change;
  // A changed list changes the marks, which the comparison of each node's view finds.
  refreshWatchList(change.events);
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
    ++view_.failedReads;
    error = "The node status file " + shownFile_ + " cannot be read: " + error;
    if (error != view_.error) {
      view_.error = error;
      view_.changedAt = now;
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

  const NodeFileShape shape = file_->shape(size);
  if (!table_ || !(table_->shape() == shape)) {
    table_ = std::make_unique<NodeTable>(shape);
    change.whole = true;
    change.events.push_back("the node status file " + shownFile_ + " holds " +
                            std::to_string(shape.nodes) + " nodes (" + LayoutName(shape.layout) +
                            " layout)");
  }
  file_->read(*table_, size);
  view_.layout = LayoutName(shape.layout);
  const bool withOperation = shape.descriptor().showsActivity;
  const int count = table_->count();
  std::vector<NodeView> nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    nodes.push_back(ViewOfNode(n, table_->node(n), withOperation, watchList_));
    const NodeView& node = nodes.back();
    const std::size_t at = static_cast<std::size_t>(n - 1);
    if (change.whole || (at < view_.nodes.size() && node == view_.nodes[at])) continue;
    change.nodes.push_back(n);
    change.events.push_back(
        "node " + std::to_string(n) + ": " + node.statusText +
        (node.callerText.empty() ? "" : ", " + node.callerText) +
        (node.operation && !node.operation->empty() ? ", " + *node.operation : "") +
        (node.watchedAs ? " (watched: " + *node.watchedAs + ")" : ""));
  }
  view_.nodes = std::move(nodes);
  if (change.any()) view_.changedAt = now;
  return change;
}

}  // namespace bellwort
