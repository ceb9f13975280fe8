// The BIOS printer status bytes and DOS device errors that every Linux printer reports, so
// that a parallel port, a USB printer, a spooler and a file all read alike to the program.
#pragma once

#include <cstdint>

namespace bellwort::printer_status {

inline constexpr std::uint8_t kReady = 0x90;      // not busy, selected
inline constexpr std::uint8_t kNoPrinter = 0x08;  // I/O error, not selected
inline constexpr std::uint8_t kPaperOut = 0x30;   // out of paper, selected
inline constexpr std::uint8_t kBusy = 0x10;       // busy, selected

// DOS extended errors of a device: 19 + the critical error code.
inline constexpr int kNotReady = 21;
inline constexpr int kOutOfPaper = 28;
inline constexpr int kWriteFault = 29;

// The error a printer in this state gives the first byte sent to it.
inline int ErrorForStatus(std::uint8_t status) {
  if (status & 0x20) return kOutOfPaper;
  if (!(status & 0x10) || (status & 0x08) || (status & 0x01)) return kNotReady;
  return kWriteFault;
}

}  // namespace bellwort::printer_status
