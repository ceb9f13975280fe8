/*
 * Carries out DOS-style file calls on Linux descriptors, which callers hold as plain int handles.
 * Both open calls resolve the DOS name through the platform's paths, open the native file and turn
 * errno into a DOS error. Later calls work on the descriptor directly, except that the stream
 * group sends the printer handle to the printer service. Failures come back through reference
 * parameters, and an opened handle belongs to the caller until it is closed.
 */
#include "toolkit/dos_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "platform/files/posix_io.h"

namespace bellwort {

namespace {

constexpr int kHandleErrorBase = 256;

// The DOS error of a failed call on a handle: a handle that is not open, else the fault.
int HandleError(int error, int fault) {
  return error == EBADF ? dos_error::kInvalidHandle : fault;
}

// Any value other than write or read-write, 3 and above included, opens for reading only.
int OpenFlags(int accessBits) {
  switch (accessBits) {
    case access::kWrite: return O_WRONLY;
    case access::kReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

}  // namespace

// Sets handle only when the open succeeds; after a failure it still holds what the caller passed
// in.
void DosOpen(Platform& platform, int mode, std::string_view name, int accessByte, int attributes,
             int& handle, int& error) {
  (void)attributes;
  error = 0;
  // Tested before the name is cut at its NUL: only a name passed in empty means close. One that
  // becomes empty by the cut must not close the caller's handle.
  if (name.empty()) {
    if (::close(handle) != 0) error = kHandleErrorBase + dos_error::kInvalidHandle;
    return;
  }
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  if (mode != 0) {
    error = kHandleErrorBase + 1;  // invalid function
    return;
  }
  // A name that ends before its first byte (an empty configuration line) names no file.
  if (name.empty()) {
    error = kHandleErrorBase + dos_error::kFileNotFound;
    return;
  }
  const ResolvedPath path = platform.paths().resolve(name);
  if (path.error != 0) {
    error = kHandleErrorBase + path.error;
    return;
  }
  // The mask drops the sharing bits: 0x42 (deny none, read-write) leaves 2. release() hands the
  // descriptor over, so it stays open after this statement.
  const int fd =
      OpenDataFile(platform.paths().calls(), path.native, OpenFlags(accessByte & 0x07)).release();
  if (fd < 0) {
    error = kHandleErrorBase + DosPaths::errorFromErrno(errno, path.native);
    return;
  }
  handle = fd;
}

// Measures by seeking to the end, then goes back to the start, so any earlier read position is
// lost and a following BlockRead with position 0 begins at the first byte.
void FileSize(int handle, std::int64_t& size, int& error) {
  error = 0;
  const off_t end = ::lseek(handle, 0, SEEK_END);
  if (end < 0) {
    error = kHandleErrorBase + HandleError(errno, dos_error::kReadFault);
    return;
  }
  size = end;
  ::lseek(handle, 0, SEEK_SET);
}

void BlockRead(int handle, std::int64_t position, void* buffer, int& count, int& error) {
  error = 0;
  // Position 0 means no seek: the read goes on from where the handle stands, not from the start of
  // the file.
  if (position != 0 && ::lseek(handle, position, SEEK_SET) < 0) {
    error = kHandleErrorBase + HandleError(errno, dos_error::kReadFault);
    count = 0;
    return;
  }
  const Transfer transfer =
      ReadFully(handle, buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (transfer.error != 0) {
    error = kHandleErrorBase + HandleError(transfer.error, dos_error::kReadFault);
  }
  // Set after an error too, so count tells how many bytes arrived before the fault. A short read
  // without a fault leaves error at 0 and shows only here.
  count = static_cast<int>(transfer.done);
}

int PrinterReady(Platform& platform, int port) {
  if (port != 0) return 0;
  return platform.printer().status() == 0x90 ? 1 : 0;
}

void FileOpen(Platform& platform, std::string_view name, int accessMode, int sharingMode,
              int& handle, int& error) {
  (void)sharingMode;  // Linux has no share modes; readers and writers never lock each other out
  error = 0;
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  // The limit of 79 characters applies after the cut at the NUL; the rest of a longer name is
  // dropped without an error.
  if (name.size() > 79) name = name.substr(0, 79);
  if (name.empty()) {
    // Each failure sets handle to 0, which FileClose ignores, so closing after a failed open does
    // nothing.
    handle = 0;
    error = dos_error::kFileNotFound;
    return;
  }
  const ResolvedPath path = platform.paths().resolve(name);
  if (path.error != 0) {
    handle = 0;
    error = path.error;
    return;
  }
  const int fd =
      OpenDataFile(platform.paths().calls(), path.native, OpenFlags(accessMode & 0x0F)).release();
  if (fd < 0) {
    handle = 0;
    error = DosPaths::errorFromErrno(errno, path.native);
    return;
  }
  handle = fd;
}

void FileRead(Platform& platform, int handle, std::string& buffer, int& got, int& status) {
  (void)platform;
  // An empty buffer asks for nothing; got and status keep the values the caller gave them.
  if (buffer.empty()) return;
  const Transfer transfer = ReadFully(handle, buffer.data(), buffer.size());
  // Unlike BlockRead, a fault reports no bytes at all, even if some had already reached the
  // buffer.
  if (transfer.error != 0) {
    got = 0;
    status = HandleError(transfer.error, dos_error::kReadFault);
    return;
  }
  got = static_cast<int>(transfer.done);
  // With a buffer of 128 bytes and 100 left in the file, got is 100 and status -1.
  status = transfer.done == buffer.size() ? 0 : -1;
}

void FileWrite(Platform& platform, int handle, const std::string& buffer, int& written,
               int& status) {
  if (buffer.empty()) return;
  // The printer handle is a marker, not a descriptor, so it must be caught before WriteFully. The
  // printer's own error code becomes the status unchanged.
  if (handle == kPrinterHandle) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const int error = platform.printer().write(std::span(bytes, buffer.size()));
    written = error == 0 ? static_cast<int>(buffer.size()) : 0;
    status = error;
    return;
  }
  const Transfer transfer = WriteFully(handle, buffer.data(), buffer.size());
  if (transfer.error != 0) {
    written = 0;
    status = HandleError(transfer.error, dos_error::kWriteFault);
    return;
  }
  written = static_cast<int>(transfer.done);
  status = transfer.done == buffer.size() ? 0 : -1;
}

void FileClose(Platform& platform, int handle) {
  if (handle == kPrinterHandle) {
    // Closing reports nothing; a printout whose end must be known is ended by its printer.
    static_cast<void>(platform.printer().endJob());
    return;
  }
  if (handle > 0) ::close(handle);
}

}  // namespace bellwort
