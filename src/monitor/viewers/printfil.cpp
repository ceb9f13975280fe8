#include "monitor/viewers/printfil.h"

#include <string>

#include "toolkit/dos_file.h"

namespace bellwort {

std::int16_t PRINTFIL(Platform& platform, std::string_view fileName) {
  int handle = 0;
  int error = 0;
  FileOpen(platform, fileName, access::kRead, sharing::kDenyWrite, handle, error);
  if (error != 0) {
    platform.printer().abandonJob();
    return static_cast<std::int16_t>(error);
  }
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
  // The printout ends here: a spooler gets its job now and may still refuse it, which fails
  // the printout as a refused block would. A printout that failed is given up whole.
  Printer& printer = platform.printer();
  if (status > 0) {
    printer.abandonJob();
  } else if (const int ended = printer.endJob(); ended != 0) {
    status = ended;
  }
  return static_cast<std::int16_t>(status < 0 ? 0 : status);
}

}  // namespace bellwort
