// File and printer primitives at the level of DOS handles. The handle group (DosOpen,
// FileSize, BlockRead) reports 256 + the DOS error code; the stream group (FileOpen,
// FileRead, FileWrite, FileClose) reports the DOS error code itself. None ever stops the
// program or asks the operator anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/platform.h"

namespace bellwort {

namespace access {
inline constexpr int kRead = 0;
inline constexpr int kWrite = 1;
inline constexpr int kReadWrite = 2;
inline constexpr int kDenyNone = 0x40;  // sharing mode 4 in bits 4 to 6
}  // namespace access

namespace sharing {
inline constexpr int kCompatibility = 0;
inline constexpr int kDenyAll = 1;
inline constexpr int kDenyWrite = 2;
inline constexpr int kDenyRead = 3;
inline constexpr int kDenyNone = 4;
}  // namespace sharing

// The stream group's handle for the standard printer device (DOS's handle 4); writes to it
// go to the printer service.
inline constexpr int kPrinterHandle = 0x7FFF;

// Handle group. With a non-empty name and mode 0 opens the file; with an empty name closes
// handle.
void DosOpen(Platform& platform, int mode, std::string_view name, int accessByte, int attributes,
             int& handle, int& error);
void FileSize(int handle, std::int64_t& size, int& error);
// Moves to position first when it is not 0; count comes back as the bytes read.
void BlockRead(int handle, std::int64_t position, void* buffer, int& count, int& error);

// 1 when the first printer's status byte is exactly 0x90, otherwise 0.
int PrinterReady(Platform& platform, int port);

// Stream group.
void FileOpen(Platform& platform, std::string_view name, int accessMode, int sharingMode,
              int& handle, int& error);
// Reads as many bytes as buffer holds; status 0 all, -1 fewer, else the error.
void FileRead(Platform& platform, int handle, std::string& buffer, int& got, int& status);
void FileWrite(Platform& platform, int handle, const std::string& buffer, int& written,
               int& status);
void FileClose(Platform& platform, int handle);

}  // namespace bellwort
