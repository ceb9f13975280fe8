#include "web/board_feed.h"

#include <utility>

namespace bellwort {

BoardFeed::BoardFeed(std::string name, Platform& platform, std::string nodeStatusFile,
                     std::string callerSearchList)
    : name_(std::move(name)),
      platform_(platform),
      watch_(platform, std::move(nodeStatusFile), callerSearchList),
      callerSearchList_(std::move(callerSearchList)) {
  watch_.setBoardName(name_);
}

std::string BoardFeed::open() {
  const int error = watch_.open();
  if (error == 0) return {};
  const auto path = platform_.paths().resolve(watch_.nodeStatusFile());
  std::string message = "cannot open the node status file " + watch_.shownFileName() +
                        (path.error == 0 ? " (" + path.native + ")" : std::string()) +
                        ": DOS error " + std::to_string(error - 256);
  // Each drive that stopped the name, with the way to map it.
  for (const std::string& advice : platform_.paths().mappingAdvice()) message += "; " + advice;
  return message;
}

std::string BoardFeed::followingLine() const {
  const std::string file = "the node status file " + watch_.shownFileName();
  if (followedByNotify()) {
    return "following " + file + " by inotify: read on each change, at most every 20 ms";
  }
  return "reading " + file + " every second: " + changes_->why();
}

BoardChange BoardFeed::start(Clock::time_point now, std::int64_t wallNow, bool allowNotify,
                             std::vector<std::string>& events) {
  std::vector<std::string> paths;
  const ResolvedPath file = platform_.paths().resolve(watch_.nodeStatusFile());
  if (file.error == 0) paths.push_back(file.native);
  if (callerSearchList_.size() > 3) {
    const ResolvedPath list = platform_.paths().resolve(callerSearchList_);
    if (list.error == 0) paths.push_back(list.native);
  }
  // The watch is set before the first read, so no change falls between the two.
  changes_.emplace(std::move(paths), allowNotify && file.error == 0);
  schedule_.useTimer(!followedByNotify(), now);
  events.push_back(followingLine());
  BoardChange change = watch_.read(wallNow);
  schedule_.read(now);
  return change;
}

bool BoardFeed::followedByNotify() const {
  return changes_ && changes_->mode() == FileChangeWatch::Mode::kNotify;
}

int BoardFeed::descriptor() const {
  return changes_ ? changes_->descriptor() : -1;
}

void BoardFeed::heard(Clock::time_point now, std::vector<std::string>& events) {
  if (!changes_ || !changes_->takeEvents()) return;
  schedule_.changed(now);
  if (!followedByNotify()) {
    schedule_.useTimer(true, now);
    schedule_.changed(now);
    events.push_back(followingLine());
  }
}

std::optional<BoardChange> BoardFeed::readIfDue(Clock::time_point now, std::int64_t wallNow,
                                                std::vector<std::string>& events) {
  if (!schedule_.isDue(now)) return std::nullopt;
  // A watch lost with its folder is taken up again once the folder is back.
  if (changes_ && !followedByNotify() && changes_->rearm()) {
    schedule_.useTimer(false, now);
    events.push_back(followingLine());
  }
  BoardChange change = watch_.read(wallNow);
  schedule_.read(now);
  return change;
}

}  // namespace bellwort
