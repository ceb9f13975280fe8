// Fixed-record files read by record number from 1. The record count is the length divided
// by the record size, halves to even. The files are the board's: they are opened for reading
// only and never made, so a file that is missing (in a folder that is there) reads as an empty
// one and leaves the folder as it was. Every other failure throws RuntimeFailure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/unique_fd.h"
#include "platform/services/platform.h"

namespace bellwort {

class RecordFile {
 public:
  RecordFile(Platform& platform, std::string_view dosName, std::size_t recordSize);

  std::size_t recordSize() const { return recordSize_; }
  // No file stands at the name: every length and record is that of an empty file.
  bool missing() const { return !fd_; }
  // Taken from the file's length now, so a growing file shows its new records.
  std::int64_t recordCount() const;
  std::int64_t length() const;

  // Record n (from 1), recordSize bytes; bytes past the end of the file read as zero.
  std::string read(std::int64_t n) const;
  // Reads count records from n on into one block (count * recordSize bytes, zero past end).
  std::string readBlock(std::int64_t n, std::int64_t count) const;
  // The same into a buffer the caller keeps, so a reader of many blocks allocates once.
  void readBlockInto(std::string& block, std::int64_t n, std::int64_t count) const;
  // Brings count records from n on into the page cache now, so that reading them later in any
  // order finds them there. Where they are not there yet, they are streamed through the
  // kernel's own readahead, front to back, into /dev/null: that fetches in large pieces what
  // a reader going backwards would fetch a block at a time, and copies nothing. Where the
  // first and last of them are there already, nothing is done. Only a help: nothing fails.
  void fetchAhead(std::int64_t n, std::int64_t count) const;

 private:
  UniqueFd fd_;
  std::size_t recordSize_;
  std::string nativePath_;
};

// Record count for a length: length / size, halves to even.
std::int64_t RecordCountFor(std::int64_t length, std::size_t recordSize);

}  // namespace bellwort
