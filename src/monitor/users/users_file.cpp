#include "monitor/users/users_file.h"

#include <algorithm>

#include "platform/codecs/blanks.h"
#include "toolkit/basic_rules.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// Index records read per transfer: a 32,767-entry index takes a few dozen reads, not one
// read per entry.
constexpr std::int64_t kIndexRecordsPerRead = 2048;

}  // namespace

UsersFile::UsersFile(Platform& platform, std::string_view dosName)
    : file_(platform, dosName, UserRecord::kSize) {}

int CountUserRecords(const UsersFile& users) {
  return static_cast<int>(std::min<std::int64_t>(users.records().recordCount(), kMaxUserRecords));
}

UserRecord ReadUserRecord(const UsersFile& users, std::int64_t n) {
  if (n < 1 || n > CountUserRecords(users)) return UserRecord::Blank();
  return UserRecord(users.records().read(n));
}

std::string IndexFileName(std::string_view indexDirectory, std::string_view name) {
  if (name.empty()) return {};
  // Compared as code page 437 bytes, so every byte from 128 on sorts after "Z".
  const auto first = static_cast<unsigned char>(UpperAscii(name.substr(0, 1)).front());
  const char letter = static_cast<char>(std::clamp<unsigned char>(first, 'A', 'Z'));
  return std::string(indexDirectory) + "PCBNDX." + letter;
}

std::optional<std::uint16_t> LookUpUser(Platform& platform, const Configuration& config,
                                        std::string_view searchName) {
  if (searchName.empty()) return 0;
  const std::string fileName = IndexFileName(config.line(config_line::kIndexDirectory), searchName);

  const RecordFile index(platform, fileName, kIndexRecordSize);
  const std::int64_t count = index.recordCount();
  std::string subject;  // reused: the name with its leading blanks removed, kept 25 wide
  for (std::int64_t first = 1; first <= count; first += kIndexRecordsPerRead) {
    const std::int64_t block = std::min(kIndexRecordsPerRead, count - first + 1);
    const std::string records = index.readBlock(first, block);
    for (std::int64_t i = 0; i < block; ++i) {
      const std::string_view record = std::string_view(records).substr(
          static_cast<std::size_t>(i) * kIndexRecordSize, kIndexRecordSize);
      subject.assign(TrimBlanks(record.substr(2), BlankEnds::kLeading));
      subject.resize(25, ' ');
      if (MatchPrefix(0, searchName, subject) == 0) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(record[0]) |
                                          static_cast<std::uint8_t>(record[1]) << 8);
      }
    }
  }
  return std::nullopt;
}

}  // namespace bellwort
