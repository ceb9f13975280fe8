#include "monitor/nodemon/node_status_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "toolkit/basic_rules.h"
#include "toolkit/dos_file.h"
#include "toolkit/failure.h"
#include "toolkit/record_file.h"

namespace bellwort {

namespace {

constexpr std::size_t kStatusCodeOffset = 0;
constexpr std::size_t kStatusCodeWidth = 2;
constexpr std::size_t kNodeActiveOffset = 2;
constexpr std::size_t kNodeActiveWidth = 2;
constexpr std::size_t kCallerNameOffset = 4;
constexpr std::size_t kCallerNameWidth = 25;
constexpr std::size_t kCallerCityOffset = 29;
constexpr std::size_t kCallerCityWidth = 24;

std::string field(std::string_view record, std::size_t offset, std::size_t width) {
  if (offset >= record.size()) return {};
  return TrimRight(record.substr(offset, width));
}

std::string_view statusTextForLetter(std::string_view code) {
  struct Entry {
    std::string_view code;
    std::string_view text;
  };
  static constexpr Entry kTexts[] = {
      {"A", " Available for Chat"},  {"D", " In a DOOR"},
      {"E", " Entering a Message"},  {"G", " Group Chat"},
      {"L", " Logoff Pending"},      {"N", " Node Chat"},
      {"O", " Logging Into System"}, {"P", " Paging the Sysop"},
      {"R", " Chat Request Sent"},   {"S", " Filling Out A Script"},
      {"T", " Transferring a File"}, {"U", " Unavailable for Chat"},
      {"X", " Drop to DOS Pending"}, {"W", " Waiting For Node To Chat"},
      {"", " No caller online"},     {"C", " Chatting with SYSOP"},
  };
  for (const Entry& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

}  // namespace

std::string StatusCode(std::string_view record) {
  return field(record, kStatusCodeOffset, kStatusCodeWidth);
}
std::string NodeActiveField(std::string_view record) {
  return field(record, kNodeActiveOffset, kNodeActiveWidth);
}
std::string CallerName(std::string_view record) {
  return field(record, kCallerNameOffset, kCallerNameWidth);
}
std::string CallerCity(std::string_view record) {
  return field(record, kCallerCityOffset, kCallerCityWidth);
}

std::string StatusText(std::string_view record) {
  if (NodeActiveField(record).empty()) return FitWidth(" (Inactive Node)", kStatusTextWidth);
  const std::string code = StatusCode(record);
  std::string_view known = statusTextForLetter(code);
  // Any other code is the number of the node this one chats with.
  std::string text = known.empty() ? " Chatting with Node " + code : std::string(known);
  return FitWidth(text, kStatusTextWidth);
}

std::string CallerText(std::string_view record) {
  const std::string name = CallerName(record);
  if (name.empty()) return std::string(kCallerTextWidth, ' ');
  return FitWidth(" " + name + " (" + CallerCity(record) + ")", kCallerTextWidth);
}

int NodeCountFor(std::int64_t fileSize) {
  if (fileSize <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(fileSize / kNodeRecordSize, kMostNodes));
}

NodeTable::NodeTable(int count)
    : count_(std::max(count, 0)), bytes_(static_cast<std::size_t>(count_) * kNodeRecordSize, ' ') {}

std::string_view NodeTable::record(int n) const {
  if (n < 1 || n > count_) return {};
  return std::string_view(bytes_.data() + static_cast<std::size_t>(n - 1) * kNodeRecordSize,
                          kNodeRecordSize);
}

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
  followReplacement();
  std::int64_t length = 0;
  FileSize(handle_, length, error);
  return error == 0 ? length : 0;
}

int NodeStatusFile::read(NodeTable& table, std::int64_t fileSize) {
  int count = static_cast<int>(
      std::clamp<std::int64_t>(fileSize, 0, static_cast<std::int64_t>(table.byteSize())));
  if (count == 0) return 0;
  int error = 0;
  BlockRead(handle_, 0, table.data(), count, error);
  return count;
}

bool NodeStatusFile::reachable() {
  try {
    RecordFile probe(platform_, dosName_, kNodeRecordSize);
    return true;
  } catch (const RuntimeFailure&) {
    return false;
  }
}

void NodeStatusFile::followReplacement() {
  const ResolvedPath path = platform_.paths().resolve(dosName_);
  struct stat named {};
  struct stat held {};
  if (path.error != 0 || ::stat(path.native.c_str(), &named) != 0) return;
  if (::fstat(handle_, &held) != 0) return;
  if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return;
  NodeStatusFile replacement(platform_, dosName_);
  if (replacement.open() != 0) return;
  std::swap(handle_, replacement.handle_);
}

}  // namespace bellwort
