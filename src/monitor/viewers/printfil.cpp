#include "monitor/viewers/printfil.h"

#include <string>

#include "toolkit/dos_file.h"

namespace bellwort {

std::int16_t PRINTFIL(Platform& platform, std::string_view fileName) {
  int handle = 0;
  int error = 0;
  FileOpen(platform, fileName, access::kRead, sharing::kDenyWrite, handle, error);
  if (error != 0) return static_cast<std::int16_t>(error);
  int status = 0;
  do {
    std::string buffer(kPrintBlockBytes, '\0');
    int got = 0;
    FileRead(platform, handle, buffer, got, status);
    if ((status == 0 || status == -1) && got > 0) {
      buffer.resize(static_cast<std::size_t>(got));
      int written = 0;
      FileWrite(platform, kPrinterHandle, buffer, written, status);
    }
  } while (status == 0);
  FileClose(platform, handle);
  // Ends the printout, so a spooler gets its job now.
  FileClose(platform, kPrinterHandle);
  return static_cast<std::int16_t>(status < 0 ? 0 : status);
}

}  // namespace bellwort
