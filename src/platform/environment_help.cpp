/*
 * Holds the environment help as one ready-made string, so that showing it takes no formatting at
 * run time.
 */
#include "platform/linux_platform.h"

namespace bellwort {

// The adjacent literals join with nothing between them, so each row brings its own \n and the
// leading spaces that keep the columns lined up. The text is fixed: ranges and defaults, such as 0
// to 10000 and 50 for BELLWORT_ESC_MS, are written out here, and a change to them where a variable
// is read must be made here too.
const char* const kEnvironmentHelp =
    "Environment (read by all four programs; only bellwort prints and runs commands):\n"
    "  BELLWORT_DRIVE_X=DIR  DOS drive X: is the host directory DIR (one per drive\n"
    "                        letter); names in the settings files like\n"
    "                        C:\\PCB\\MAIN\\USERS are found there, each part matched\n"
    "                        without regard to case\n"
    "  BELLWORT_SOUND=MODE   tones: auto (default: the pcspkr device, else on a\n"
    "                        Linux console its tone or bell, else ALSA, else the\n"
    "                        terminal bell), pcspkr, console, alsa, bell, off, or\n"
    "                        file:PATH to log each tone as a \"Hz ticks\" line and\n"
    "                        each bell as \"bell\"\n"
    "  BELLWORT_PRINTER=DEST printer: auto (default: /dev/lp0, else /dev/usb/lp0,\n"
    "                        else the CUPS default queue), a device such as\n"
    "                        /dev/usb/lp0, cups:QUEUE, cups: for the default queue,\n"
    "                        or file:PATH to append each printout to\n"
    "  BELLWORT_COMSPEC=CMD  runs outside command lines, each handed to it as one\n"
    "                        argument (default \"/bin/sh -c\")\n"
    "  BELLWORT_ESC_MS=N     how long a lone ESC waits for the rest of a key, 0 to\n"
    "                        10000 milliseconds (default 50)\n"
    "  SHELL                 the interactive shell of the DOS shell key (default\n"
    "                        /bin/sh)\n";

}  // namespace bellwort
