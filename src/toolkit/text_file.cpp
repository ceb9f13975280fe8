/*
 * Reads text files through a fixed buffer and writes them as one complete replacement. The reader
 * opens its file in the constructor; next() then takes bytes from the buffer and calls fill() when
 * they run out, until the text ends or a line is refused. Reading reports trouble by throwing,
 * whereas WriteTextLines returns a WriteResult whose two texts tell the user what failed and what
 * state the file is in.
 */
#include "toolkit/text_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files/file_replace.h"
#include "platform/files/posix_io.h"
#include "toolkit/failure.h"

namespace bellwort {

namespace {

std::string ErrorText(int error) {
  return std::strerror(error);
}

// Words the refusal for the user by what stood in the way: the folder, the file, a link or the
// final rename. The system's own error text is added only where it explains more.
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
    // These two have no wording of their own and take the general message below.
    case Refusal::kWrite:
    case Refusal::kNone: break;
  }
  return "cannot write " + name + ": " + why;
}

// Only a partial write puts the file itself in doubt; every other outcome is reported as the old
// content still standing.
std::string Afterwards(LeftBehind left, std::string_view dosName) {
  const std::string name(dosName);
  if (left == LeftBehind::kPartial) {
    return name + " may be incomplete now: check it before it is used.";
  }
  return name + " is as it was before this save; your changes are not in it.";
}

}  // namespace

TextLineReader::TextLineReader(Platform& platform, std::string_view dosName) : dosName_(dosName) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) throw RuntimeFailure(path.error, "cannot open " + dosName_);
  native_ = path.native;
  fd_ = OpenDataFile(platform.paths().calls(), native_, O_RDONLY, 0, DataFileKind::kRegular);
  if (!fd_) {
    throw RuntimeFailure(DosPaths::errorFromErrno(errno, native_), "cannot open " + dosName_);
  }
}

bool TextLineReader::fill() {
  const Transfer got = ReadFully(fd_.get(), buffer_, sizeof buffer_);
  if (got.error != 0) {
    throw RuntimeFailure(DosPaths::errorFromErrno(got.error, native_), "cannot read " + dosName_);
  }
  position_ = 0;
  end_ = got.done;
  // A block that is not full marks the end, so next() uses up what is there and does not read
  // again. A file of exactly 8192 bytes needs a second call, which gets nothing and returns false.
  if (got.done < sizeof buffer_) atEnd_ = true;
  return got.done > 0;
}

std::optional<std::string> TextLineReader::next() {
  std::string line;
  // This tells an empty line from the end of the text: "A", LF, LF gives "A" and then an empty
  // line, and only then nullopt.
  bool pending = false;  // bytes of a line not yet ended
  for (;;) {
    if (position_ == end_ && (atEnd_ || !fill())) break;
    const char c = buffer_[position_++];
    if (c == kEndOfTextFile) {
      atEnd_ = true;
      // The rest of the buffer is dropped so that later calls return nullopt too. A line begun
      // before the Ctrl-Z is still handed out.
      position_ = end_;
      break;
    }
    if (c == '\n') {
      pending = true;
      break;
    }
    // One byte more than the longest line may be its carriage return.
    if (line.size() > kLongestTextLine) refuseLongLine();
    line.push_back(c);
    pending = true;
  }
  if (!pending) return std::nullopt;
  // Just one carriage return is taken off; any others stay in the line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The check in the loop lets 65537 bytes through for the sake of a carriage return. If the last
  // byte was not one, the line is refused here.
  if (line.size() > kLongestTextLine) refuseLongLine();
  ++lineNumber_;
  return line;
}

void TextLineReader::refuseLongLine() {
  // The reader is put at its end before throwing, so a caller that catches the failure and asks
  // again gets nullopt, not the tail of the long line.
  atEnd_ = true;
  position_ = end_;
  throw RuntimeFailure(dos_error::kReadFault, "line " + std::to_string(lineNumber_ + 1) + " of " +
                                                  dosName_ + " is longer than " +
                                                  std::to_string(kLongestTextLine) + " bytes");
}

std::vector<std::string> ReadTextLines(Platform& platform, std::string_view dosName,
                                       std::size_t maxLines) {
  TextLineReader reader(platform, dosName);
  std::vector<std::string> lines;
  // Once maxLines is reached no further line is asked for, so an overlong line after that point
  // raises no failure.
  while (maxLines == 0 || lines.size() < maxLines) {
    std::optional<std::string> line = reader.next();
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

WriteResult WriteTextLines(Platform& platform, std::string_view dosName,
                           const std::vector<std::string>& lines) {
  const ResolvedPath path = platform.paths().resolve(dosName);
  if (path.error != 0) {
    return {false, path.error, "cannot reach " + std::string(dosName),
            Afterwards(LeftBehind::kOld, dosName)};
  }
  // The whole text is put together first, because ReplaceFile takes the content in one piece. No
  // lines at all make an empty file.
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  const ReplaceOutcome outcome =
      ReplaceFile(platform.paths().calls(), path.native, ContentOf(content));
  // A default WriteResult means success, with both texts empty.
  if (outcome.ok()) return {};
  return {false, DosPaths::errorFromErrno(outcome.error, path.native),
          FailureMessage(outcome, dosName), Afterwards(outcome.left, dosName)};
}

}  // namespace bellwort
