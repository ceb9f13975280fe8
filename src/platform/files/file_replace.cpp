// Replacing a file whole; see file_replace.h.
#include "platform/files/file_replace.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "platform/files/folder_walk.h"
#include "platform/files/posix_io.h"

namespace bellwort {

namespace {

constexpr std::string_view kTemporaryMark = ".bw-";
constexpr std::string_view kTemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryLetterCount = 6;
// A new file of the saver's older than this is what a save killed on the way left behind:
// a save at work holds the folder's lock, so none of its files is found while we hold it.
constexpr int kLeftoverAgeSeconds = 60;
// How often a save looks again when a link has taken the name's place since the walk.
constexpr int kWalks = 8;

bool IsPermissionError(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

mode_t CreationPermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int WriteError(const Transfer& transfer) {
  return transfer.error != 0 ? transfer.error : EIO;
}

// A name in folder that no file has yet, created exclusively: a file or link planted under a
// name we might pick is never opened, followed or overwritten.
UniqueFd CreateTemporary(const FileCalls& calls, int folder, const std::string& name,
                         std::string& temporary) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kTemporaryLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = name + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporaryLetterCount; ++i) {
      temporary += kTemporaryLetters[pick(random)];
    }
    UniqueFd fd(calls.openAt(folder, temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + kTemporaryMark.size() + kTemporaryLetterCount ||
      !entry.starts_with(name) ||
      entry.substr(name.size(), kTemporaryMark.size()) != kTemporaryMark) {
    return false;
  }
  const std::string_view letters = entry.substr(name.size() + kTemporaryMark.size());
  return letters.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

// What a save of this file that was killed on the way left: its new file, of the saver's own,
// older than a minute, of the very pattern a save names its new file by.
void RemoveLeftovers(int lockedFolder, const std::string& name) {
  UniqueFd listing(::openat(lockedFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing) return;
  DIR* folder = ::fdopendir(listing.get());
  if (folder == nullptr) return;
  listing.release();
  const time_t oldest = ::time(nullptr) - kLeftoverAgeSeconds;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < oldest) {
      leftovers.emplace_back(entry->d_name);
    }
  }
  for (const std::string& leftover : leftovers) ::unlinkat(::dirfd(folder), leftover.c_str(), 0);
  ::closedir(folder);
}

// What can be known before the old bytes go: the size limit and the room on the disk.
int CheckRoomFor(int fd, const struct stat& old, std::int64_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    return EFBIG;
  }
  struct statvfs disk {};
  if (::fstatvfs(fd, &disk) != 0) return 0;
  const auto freeBlocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  const auto room =
      static_cast<std::int64_t>(freeBlocks) * static_cast<std::int64_t>(disk.f_frsize) +
      static_cast<std::int64_t>(old.st_blocks) * 512;
  return size > room ? ENOSPC : 0;
}

ReplaceOutcome Failed(ReplaceOutcome outcome, int error, Refusal refusal, LeftBehind left) {
  outcome.error = error;
  outcome.refusal = refusal;
  outcome.left = left;
  return outcome;
}

// The file at name, written through its own descriptor: opened without following a link, and
// only when it is still the file that was looked at.
ReplaceOutcome WriteInPlace(const FileCalls& calls, int folder, const std::string& name,
                            const struct stat& old, const NewContent& content,
                            ReplaceOutcome outcome, Refusal openRefusal) {
  UniqueFd fd(calls.openAt(folder, name.c_str(),
                           O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!fd) return Failed(outcome, errno, openRefusal, LeftBehind::kOld);
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return Failed(outcome, errno, openRefusal, LeftBehind::kOld);
  if (opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
    return Failed(outcome, EAGAIN, openRefusal, LeftBehind::kOld);
  }
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return Failed(outcome, errno, Refusal::kWrite, LeftBehind::kOld);
  }
  if (const int error = CheckRoomFor(fd.get(), old, content.size)) {
    return Failed(outcome, error, Refusal::kWrite, LeftBehind::kOld);
  }
  if (::ftruncate(fd.get(), 0) != 0) {
    return Failed(outcome, errno, Refusal::kWrite, LeftBehind::kOld);
  }
  int error = content.writeTo(fd.get());
  if (error == 0 && calls.fsync(fd.get()) != 0) error = errno;
  if (error == 0) error = fd.close();
  if (error != 0) return Failed(outcome, error, Refusal::kWrite, LeftBehind::kPartial);
  return outcome;
}

// Writes the new file under its temporary name: bytes, owner, mode, and onto the disk.
int FillTemporary(const FileCalls& calls, UniqueFd fd, bool existed, const struct stat& old,
                  mode_t permissions, const NewContent& content) {
  if (const int error = content.writeTo(fd.get())) return error;
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only root may give a file away; anyone else's save belongs to them, as any new file.
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
  }
  if (::fchmod(fd.get(), permissions) != 0) return errno;
  if (calls.fsync(fd.get()) != 0) return errno;
  return fd.close();
}

int TakeTurn(int folder) {
  while (::flock(folder, LOCK_EX) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

NewContent ContentOf(std::string_view bytes) {
  return {static_cast<std::int64_t>(bytes.size()), [bytes](int fd) {
            const Transfer written = WriteFully(fd, bytes.data(), bytes.size());
            return written.done < bytes.size() ? WriteError(written) : 0;
          }};
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Beside(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// One replace, from the walk to the rename, all of it on the folder's descriptor; nullopt
// when a link stood at the name once it was our turn (put there after the walk), so that the
// walk is made again. link tells of that link.
std::optional<ReplaceOutcome> ReplaceOnce(const FileCalls& calls, const std::string& nativePath,
                                          const NewContent& content, ReplaceOutcome& link) {
  ReplaceOutcome outcome;
  WalkedPath walked = WalkToFile(nativePath);
  if (walked.refusedLink()) {
    outcome.folder = FolderOf(walked.link);
    outcome.link = walked.link;
    outcome.linkOwner = walked.linkOwner;
    return Failed(outcome, EACCES, Refusal::kForeignLink, LeftBehind::kOld);
  }
  if (!walked.ok()) {
    outcome.folder = FolderOf(nativePath);
    const Refusal refusal = walked.error == EISDIR ? Refusal::kNotAFile : Refusal::kFolderClosed;
    return Failed(outcome, walked.error, refusal, LeftBehind::kOld);
  }
  outcome.folder = walked.where;
  const int folder = walked.folder.get();
  const std::string& name = walked.name;
  UniqueFd locked(calls.openAt(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!locked) return Failed(outcome, errno, Refusal::kFolderClosed, LeftBehind::kOld);
  if (const int error = TakeTurn(locked.get())) {
    return Failed(outcome, error, Refusal::kFolderClosed, LeftBehind::kOld);
  }
  RemoveLeftovers(locked.get(), name);
  // Looked at only now that it is our turn: the save before ours may have changed it.
  struct stat old {};
  const bool existed = ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  mode_t permissions = CreationPermissions();
  if (existed) {
    if (S_ISLNK(old.st_mode)) {
      link.folder = walked.where;
      link.link = Beside(walked.where, name);
      link.linkOwner = old.st_uid;
      return std::nullopt;
    }
    if (!S_ISREG(old.st_mode)) {
      return Failed(outcome, S_ISDIR(old.st_mode) ? EISDIR : EACCES, Refusal::kNotAFile,
                    LeftBehind::kOld);
    }
    // A file nobody may write is read-only, as DOS's attribute made it: it is not replaced.
    if ((old.st_mode & 0222) == 0) {
      return Failed(outcome, EACCES, Refusal::kReadOnly, LeftBehind::kOld);
    }
    permissions = old.st_mode & 07777;
    // Another name is kept when the file is the folder owner's: a file of anyone else's with a
    // name here may be a system file linked in where hard links are not protected, which the
    // rename below leaves alone.
    struct stat folderInfo {};
    if (old.st_nlink > 1 && ::fstat(folder, &folderInfo) == 0 && folderInfo.st_uid == old.st_uid) {
      return WriteInPlace(calls, folder, name, old, content, outcome, Refusal::kFile);
    }
  }
  std::string temporary;
  UniqueFd fd = CreateTemporary(calls, folder, name, temporary);
  if (!fd) {
    const int error = errno;
    if (existed && IsPermissionError(error)) {
      return WriteInPlace(calls, folder, name, old, content, outcome, Refusal::kFolderAndFile);
    }
    return Failed(outcome, error, Refusal::kFolder, LeftBehind::kOld);
  }
  if (const int error = FillTemporary(calls, std::move(fd), existed, old, permissions, content)) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return Failed(outcome, error, Refusal::kWrite, LeftBehind::kOld);
  }
  if (calls.renameAt(folder, temporary.c_str(), name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    return Failed(outcome, error, Refusal::kRename, LeftBehind::kOld);
  }
  // Some file systems cannot sync a folder; the file is in place either way.
  [[maybe_unused]] const int synced = calls.fsync(locked.get());
  return outcome;
}

}  // namespace

ReplaceOutcome ReplaceFile(const FileCalls& calls, const std::string& nativePath,
                           const NewContent& content) {
  ReplaceOutcome link;
  for (int walk = 0; walk < kWalks; ++walk) {
    if (std::optional<ReplaceOutcome> outcome = ReplaceOnce(calls, nativePath, content, link)) {
      return *outcome;
    }
  }
  // A link that keeps taking the name's place while we save is another process's doing.
  return Failed(link, EACCES, Refusal::kForeignLink, LeftBehind::kOld);
}

std::string RefusedLinkText(const ReplaceOutcome& outcome) {
  std::string owner = std::to_string(outcome.linkOwner);
  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 4096> names{};
  if (::getpwuid_r(outcome.linkOwner, &entry, names.data(), names.size(), &found) == 0 &&
      found != nullptr) {
    owner = std::string(found->pw_name) + " (" + owner + ")";
  }
  return outcome.link + " is a link of user " + owner + ", which is not followed";
}

int CopyFile(const FileCalls& calls, const std::string& from, const std::string& to) {
  UniqueFd in = OpenDataFile(calls, from, O_RDONLY);
  if (!in) return errno;
  struct stat source {};
  struct stat target {};
  if (::fstat(in.get(), &source) != 0) return errno;
  if (::stat(to.c_str(), &target) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    return EINVAL;
  }
  NewContent content{source.st_size, [&in](int out) {
                       std::array<char, 65536> buffer;
                       for (;;) {
                         const Transfer got = ReadFully(in.get(), buffer.data(), buffer.size());
                         if (got.error != 0) return got.error;
                         const Transfer put = WriteFully(out, buffer.data(), got.done);
                         if (put.done < got.done) return WriteError(put);
                         if (got.done < buffer.size()) return 0;
                       }
                     }};
  const ReplaceOutcome outcome = ReplaceFile(calls, to, content);
  // As on DOS a copy cut short is not left behind.
  if (outcome.left == LeftBehind::kPartial) ::unlink(to.c_str());
  return outcome.error;
}

}  // namespace bellwort
