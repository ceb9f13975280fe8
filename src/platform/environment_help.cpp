#include "platform/linux_platform.h"

namespace bellwort {

const char* const kEnvironmentHelp =
    "Environment:\n"
    "  BELLWORT_DRIVE_X=DIR    DOS drive X: is the host directory DIR (one per drive letter);\n"
    "                          names in the settings files like C:\\PCB\\MAIN\\USERS are found\n"
    "                          there, each part matched without regard to case\n"
    "  BELLWORT_SOUND=MODE     tones: auto (default), pcspkr, console, alsa, bell, off,\n"
    "                          or file:PATH to log each tone as a \"Hz ticks\" line\n"
    "  BELLWORT_PRINTER=DEST   printer: auto (default), a device such as /dev/usb/lp0,\n"
    "                          cups:QUEUE, cups: for the default queue, or file:PATH\n"
    "  BELLWORT_COMSPEC=CMD    runs outside command lines (default \"/bin/sh -c\")\n"
    "  BELLWORT_ESC_MS=N       how long a lone ESC waits for the rest of a key (default 50)\n"
    "  SHELL                   the interactive shell of the DOS shell key\n";

}  // namespace bellwort
