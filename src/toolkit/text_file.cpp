#include "toolkit/text_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/file_replace.h"
#include "platform/files/posix_io.h"
#include "toolkit/failure.h"

namespace bellwort {

namespace {

// Gathers lines from the bytes of a file as they come.
class LineCollector {
 public:
  explicit LineCollector(std::size_t maxLines) : maxLines_(maxLines) {}

  // Takes bytes; false once no more are wanted (enough lines, or the end of the text).
  bool take(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == kEndOfTextFile) return finish();
      if (c != '\n') {
        current_.push_back(c);
        pending_ = true;
        continue;
      }
      endLine();
      if (full()) return false;
    }
    return true;
  }

  std::vector<std::string> lines() && {
    finish();
    return std::move(lines_);
  }

 private:
  bool full() const { return maxLines_ != 0 && lines_.size() >= maxLines_; }
  void endLine() {
    if (!current_.empty() && current_.back() == '\r') current_.pop_back();
    lines_.push_back(std::move(current_));
    current_.clear();
    pending_ = false;
  }
  bool finish() {
    if (pending_ && !full()) endLine();
    pending_ = false;
    return false;
  }

  std::size_t maxLines_;
  std::vector<std::string> lines_;
  std::string current_;
  bool pending_ = false;  // bytes of a line not yet ended
};

std::string ErrorText(int error) {
  return std::strerror(error);
}

std::string FailureMessage(const ReplaceOutcome& outcome, std::string_view dosName) {
  const std::string name(dosName);
  const std::string why = ErrorText(outcome.error);
  switch (outcome.refusal) {
    case Refusal::kFolderClosed:
      return "cannot write " + name + ": the folder " + outcome.folder +
             " cannot be opened: " + why;
    case Refusal::kFolder:
      return "cannot write " + name + ": the folder " + outcome.folder +
             " takes no new file: " + why;
    case Refusal::kFolderAndFile:
      return "cannot write " + name + ": the folder " + outcome.folder +
             " takes no new file and the file itself may not be written: " + why;
    case Refusal::kFile:
      return "cannot write " + name + ": the file itself may not be written: " + why;
    case Refusal::kReadOnly: return name + " is read-only";
    case Refusal::kNotAFile: return "cannot write " + name + ": it is not a file";
    case Refusal::kForeignLink: return "cannot write " + name + ": " + RefusedLinkText(outcome);
    case Refusal::kRename: return "cannot replace " + name + ": " + why;
    case Refusal::kWrite:
    case Refusal::kNone: break;
  }
  return "cannot write " + name + ": " + why;
}

std::string Afterwards(LeftBehind left, std::string_view dosName) {
  const std::string name(dosName);
  if (left == LeftBehind::kPartial) {
    return name + " may be incomplete now: check it before it is used.";
  }
  return name + " is as it was before this save; your changes are not in it.";
}

}  // namespace

std::vector<std::string> ReadTextLines(Platform& platform, std::string_view dosName,
                                       std::size_t maxLines) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) throw RuntimeFailure(path.error, "cannot open " + std::string(dosName));
  const UniqueFd fd = OpenDataFile(platform.paths().calls(), path.native, O_RDONLY);
  if (!fd) {
    throw RuntimeFailure(DosPaths::errorFromErrno(errno, path.native),
                         "cannot open " + std::string(dosName));
  }
  LineCollector collector(maxLines);
  char buffer[8192];
  for (;;) {
    const Transfer got = ReadFully(fd.get(), buffer, sizeof buffer);
    if (got.error != 0) {
      throw RuntimeFailure(DosPaths::errorFromErrno(got.error, path.native),
                           "cannot read " + std::string(dosName));
    }
    if (!collector.take(std::string_view(buffer, got.done)) || got.done < sizeof buffer) break;
  }
  return std::move(collector).lines();
}

WriteResult WriteTextLines(Platform& platform, std::string_view dosName,
                           const std::vector<std::string>& lines) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) {
    return {false, path.error, "cannot reach " + std::string(dosName),
            Afterwards(LeftBehind::kOld, dosName)};
  }
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  const ReplaceOutcome outcome =
      ReplaceFile(platform.paths().calls(), path.native, ContentOf(content));
  if (outcome.ok()) return {};
  return {false, DosPaths::errorFromErrno(outcome.error, path.native),
          FailureMessage(outcome, dosName), Afterwards(outcome.left, dosName)};
}

}  // namespace bellwort
