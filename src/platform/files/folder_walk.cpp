// Finding the folder of a file on descriptors; see folder_walk.h.
#include "platform/files/folder_walk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace bellwort {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Empty components are kept: "/a//b/" gives "", "a", "", "b", "". The empty one at the end is how
// Walk::to() tells that a path ends in a slash.
std::deque<std::string> ComponentsOf(const std::string& path) {
  std::deque<std::string> components;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    components.push_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  return components;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

// The root is a case of its own, since Joined gives "/" for it and the result would be "//name".
std::string Beside(const std::vector<std::string>& parts, const std::string& name) {
  return parts.empty() ? "/" + name : Joined(parts) + "/" + name;
}

// The component itself, never what a link there names.
int OpenStep(int folder, const std::string& name, StepCall how) {
  // Shared by all walks: once openat2 is refused, later steps go straight to openat.
  static std::atomic<bool> haveOpenat2{true};
  if (how == StepCall::kBest && haveOpenat2) {
    open_how step{};
    step.flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    step.resolve = RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder, name.c_str(), &step, sizeof step);
    // Any other failure is the answer itself; its errno is left for step(), which treats ENOENT
    // apart.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
    // A kernel (or a seccomp filter) without openat2: the plain call does the same here.
    haveOpenat2 = false;
  }
  return ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

bool OnProc(int folder) {
  struct statfs system {};
  return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// Reads the link behind the descriptor itself, so a name swapped since changes nothing. readlinkat
// cuts silently, so a full buffer counts as cut: a target of 256 bytes is read again with 512.
// Empty on failure.
std::string LinkText(int link) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t got = ::readlinkat(link, "", text.data(), text.size());
    if (got < 0) return {};
    if (static_cast<std::size_t>(got) < text.size()) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    if (text.size() >= 65536) return {};
    text.resize(text.size() * 2);
  }
}

WalkedPath Failed(int error) {
  WalkedPath walked;
  walked.error = error;
  return walked;
}

// Serves one walk: links_ is never reset and found() gives folder_ away. folder_ and parts_ must
// change together, as parts_ is only the text of where folder_ stands.
class Walk {
 public:
  explicit Walk(StepCall how) : how_(how) {}

  WalkedPath to(const std::string& path) {
    if (path.empty()) return Failed(ENOENT);
    if (!start(path)) return Failed(errno);
    pending_ = ComponentsOf(path);
    while (!pending_.empty()) {
      std::string name = std::move(pending_.front());
      pending_.pop_front();
      const bool last = pending_.empty();
      // An empty name or "." stays in the folder. At the end any of the three names a folder, not
      // a file to write.
      if (name.empty() || name == "." || name == "..") {
        if (last) return Failed(EISDIR);
        if (name == ".." && !up()) return Failed(errno);
        continue;
      }
      if (std::optional<WalkedPath> end = step(name, last)) return std::move(*end);
    }
    return Failed(EISDIR);
  }

 private:
  bool start(const std::string& path) {
    folder_.reset(::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_) return false;
    parts_.clear();
    if (path[0] != '/') {
      std::error_code error;
      const std::filesystem::path here = std::filesystem::current_path(error);
      if (error) {
        // to() takes the reason of a failure from errno.
        errno = error.value();
        return false;
      }
      for (const auto& part : here.relative_path()) parts_.push_back(part.string());
    }
    return true;
  }

  // ".." is taken from the open folder, so after a link it is the parent of the link's target. At
  // the root it is the root again, and parts_ stays empty.
  bool up() {
    UniqueFd parent(::openat(folder_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return false;
    folder_ = std::move(parent);
    if (!parts_.empty()) parts_.pop_back();
    return true;
  }

  // One component: a folder to go into, a link to follow, or the end; an end is returned.
  std::optional<WalkedPath> step(const std::string& name, bool last) {
    UniqueFd opened(OpenStep(folder_.get(), name, how_));
    if (!opened) {
      // Only the last component may be missing; a missing folder on the way ends the walk.
      if (last && errno == ENOENT) return found(name);
      return Failed(errno);
    }
    struct stat info {};
    if (::fstat(opened.get(), &info) != 0) return Failed(errno);
    // Tested before last, so that a link at the end of the path is followed too.
    if (S_ISLNK(info.st_mode)) return follow(opened.get(), info, name);
    if (last) return found(name);
    if (!S_ISDIR(info.st_mode)) return Failed(ENOTDIR);
    folder_ = std::move(opened);
    parts_.push_back(name);
    return std::nullopt;
  }

  std::optional<WalkedPath> follow(int link, const struct stat& info, const std::string& name) {
    // The 41st link fails, which also ends a link that leads to itself.
    if (++links_ > kMostLinks || OnProc(folder_.get())) return Failed(ELOOP);
    if (!MayFollowLinkOf(info.st_uid)) {
      WalkedPath refused = Failed(EACCES);
      refused.link = Beside(parts_, name);
      refused.linkOwner = info.st_uid;
      return refused;
    }
    const std::string target = LinkText(link);
    if (target.empty()) return Failed(ENOENT);
    std::deque<std::string> components = ComponentsOf(target);
    // The target goes before what is left: with "a/b" and a link a to "/x/y", pending_ turns from
    // "b" into "", "x", "y", "b". A relative target goes on from folder_, which holds the link.
    pending_.insert(pending_.begin(), components.begin(), components.end());
    if (target[0] == '/') {
      folder_.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!folder_) return Failed(errno);
      parts_.clear();
    }
    return std::nullopt;
  }

  // Also reached for a folder or device at the last name; its type is not checked here.
  WalkedPath found(const std::string& name) {
    WalkedPath walked;
    walked.folder = std::move(folder_);
    walked.where = Joined(parts_);
    walked.name = name;
    return walked;
  }

  StepCall how_;
  UniqueFd folder_;
  std::vector<std::string> parts_;  // the folder's path from the root
  std::deque<std::string> pending_;
  int links_ = 0;
};

}  // namespace

bool MayFollowLinkOf(uid_t owner) {
  return owner == ::geteuid() || owner == 0;
}

WalkedPath WalkToFile(const std::string& path, StepCall how) {
  return Walk(how).to(path);
}

}  // namespace bellwort
