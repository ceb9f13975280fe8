/*
 * Keeps one table of the environment settings and derives the rest from it: the --help text, the
 * drive mapping and the refusal of misspelt names at start-up. An entry carries its name, default,
 * help text and a bit mask of the programs that read it; an entry with a typed value adds the
 * function that turns its text into that value. EnvironmentHelp filters the table by the mask,
 * while the start-up check ignores the mask and accepts the names of all programs. Nothing here
 * changes after it is set up, so the functions can be called in any order.
 */
#include "platform/program/known_settings.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/processes/linux_command_processor.h"
#include "platform/terminal/linux_terminal.h"

namespace bellwort {

namespace {

// The web program is not among these; kDriveSetting adds its bit separately, and the other entries
// leave it out.
constexpr unsigned kTerminalPrograms =
    kReadByBellwort | kReadBySetwell | kReadByKeyloom | kReadByFindlst;

// The parser for settings whose text is the value; it accepts anything, the empty text included.
std::string Verbatim(std::string_view text) {
  return std::string(text);
}

// The choice depends on more than the setting's own text, so ChooseNotify also gets a way to look
// up other environment variables.
NotifyChoice ReadNotify(std::string_view text) {
  return ChooseNotify(text, [](const char* name) -> std::optional<std::string> {
    std::optional<std::string> value = ProcessEnvironment(name);
    // A variable set to nothing is passed on as unset, so it cannot count as a sign of a terminal.
    if (value && value->empty()) return std::nullopt;
    return value;
  });
}

}  // namespace

// Every setting a program reads from the environment. A new setting is an entry here, a line
// of kSettings below and, for a setting with a value, its declaration in the header; its
// users read it through the entry, and --help and start-up know it from the table.
const KnownSetting kDriveSetting{
    .name = "BELLWORT_DRIVE_",
    .driveLetter = true,
    .defaultValue = "",
    .readers = kTerminalPrograms | kReadByWeb,
    .synopsis = "BELLWORT_DRIVE_X=DIR",
    .help =
        "DOS drive X: is the host directory DIR (one per drive letter); names in the "
        "settings files like C:\\PCB\\MAIN\\USERS are found there, each part matched "
        "without regard to case; it overrides the drive's line in BELLWORT.DRV, the "
        "file of lasting drive mappings beside BELLWORT.CFG (one \"X: /host/dir\" a "
        "line, or \"dosbox PATH\" for every drive that the [autoexec] of the DOSBox "
        "configuration PATH mounts, an \"X:\" line winning over it; # starts a "
        "comment)"};

// The inner braces fill the KnownSetting part, through which the table points at the entry; the
// last value is the parser. The help text spells out the modes by hand, so a change to what the
// parser accepts needs the same change here.
const Setting<SoundSetting> kSoundSetting{
    {.name = "BELLWORT_SOUND",
     .defaultValue = "auto",
     .readers = kTerminalPrograms,
     .synopsis = "BELLWORT_SOUND=MODE",
     .help = "tones: auto (default: the pcspkr device, else on a Linux console its tone or "
             "bell, else ALSA, else the terminal bell), pcspkr, console, alsa, bell, off, or "
             "file:PATH to log each tone as a \"Hz ticks\" line and each bell as \"bell\""},
    ReadSoundSetting};

// With only bellwort's bit set, the help of the other programs leaves this out, yet their start-up
// check still accepts the name. One environment can therefore serve all of them.
const Setting<PrinterSetting> kPrinterSetting{
    {.name = "BELLWORT_PRINTER",
     .defaultValue = "auto",
     .readers = kReadByBellwort,
     .synopsis = "BELLWORT_PRINTER=DEST",
     .help = "printer: auto (default: /dev/lp0, else /dev/usb/lp0, else the CUPS default "
             "queue), a device such as /dev/usb/lp0, cups:QUEUE, cups: for the default "
             "queue, or file:PATH to append each printout to"},
    ReadPrinterSetting};

const Setting<ComspecSetting> kComspecSetting{
    {.name = "BELLWORT_COMSPEC",
     .defaultValue = "/bin/sh -c",
     .readers = kReadByBellwort,
     .synopsis = "BELLWORT_COMSPEC=CMD",
     .help = "runs outside command lines: \"/bin/sh -c\" (the default, as is any sh, dash, "
             "bash, ksh, mksh or zsh, or busybox sh, followed by -c: the first word found "
             "on PATH in any case, typed parameters quoted), dosbox or dosbox:CONF (DOS "
             "itself in DOSBox, every mapped drive mounted, CONF a DOSBox configuration "
             "file of your own added; without a display, and for PCBoard's batch utilities "
             "with one too, their output is shown after the run), or a program of your own "
             "that gets each line as one argument, exactly as built"},
    ReadComspecSetting};

// RunKeyCheck reads this entry too, and reports a std::invalid_argument from it as a refused value
// before it opens the terminal.
const Setting<int> kEscWaitSetting{
    {.name = "BELLWORT_ESC_MS",
     .defaultValue = "50",
     .readers = kTerminalPrograms,
     .synopsis = "BELLWORT_ESC_MS=N",
     .help = "how long a lone ESC waits for the rest of a key, 0 to 10000 milliseconds "
             "(default 50)"},
    EscWaitMilliseconds};

// Verbatim is the parser, so whether the program exists is not looked at when the setting is read.
const Setting<std::string> kAlertCommandSetting{
    {.name = "BELLWORT_ALERT_COMMAND",
     .defaultValue = "",
     .readers = kReadByBellwort,
     .synopsis = "BELLWORT_ALERT_COMMAND=PROGRAM",
     .help = "bellwort runs PROGRAM (a path, or a name found on PATH; never through a shell) "
             "on each alert, when its tones sound, with the arguments KIND NODE NAME CITY: "
             "page (a caller pages the sysop), caller (a watched caller is on a node) or lost "
             "(the node status file can no longer be reached and the monitor ends; NODE, NAME "
             "and CITY are empty). NAME and CITY are the node line's texts in UTF-8. It runs "
             "in the background with input from /dev/null and its output appended to "
             "$XDG_STATE_HOME/bellwort/alert-command.log (else "
             "~/.local/state/bellwort/alert-command.log), and is killed after 30 seconds. "
             "One that cannot be started is named once in the status window. Nothing runs "
             "while F4 has the alerts off, except for lost (default: none)"},
    Verbatim};

const Setting<NotifyChoice> kNotifySetting{
    {.name = "BELLWORT_NOTIFY",
     .defaultValue = "auto",
     .readers = kReadByBellwort,
     .synopsis = "BELLWORT_NOTIFY=MODE",
     .help = "desktop notifications through the terminal on each page and watched caller: "
             "auto (default: only on a terminal known to show them, found by TERM_PROGRAM, "
             "VTE_VERSION, KITTY_WINDOW_ID and TERM; inside tmux through its passthrough), "
             "osc9 (iTerm2, WezTerm, foot, Windows Terminal), osc777 (VTE terminals, urxvt), "
             "osc99 (kitty) or off"},
    ReadNotify};

// Without the BELLWORT_ prefix this name is neither checked at start-up nor listed in the refusal
// message; its place in the table brings it into --help.
const Setting<std::string> kShellSetting{
    {.name = "SHELL",
     .defaultValue = "/bin/sh",
     .readers = kReadByBellwort,
     .synopsis = "SHELL",
     .help = "the interactive shell of the DOS shell key (default /bin/sh)"},
    InteractiveShell};

namespace {

// The order here is the order in --help and in the refusal message. The size must equal the number
// of entries: a larger one would leave null pointers at the end, which the loops below
// dereference.
constexpr std::array<const KnownSetting*, 8> kSettings{
    &kDriveSetting,   &kSoundSetting,        &kPrinterSetting, &kComspecSetting,
    &kEscWaitSetting, &kAlertCommandSetting, &kNotifySetting,  &kShellSetting,
};

// The programs by the names their --help is asked under.
constexpr std::array<std::pair<std::string_view, unsigned>, 5> kPrograms{{
    {"bellwort", kReadByBellwort},
    {"setwell", kReadBySetwell},
    {"keyloom", kReadByKeyloom},
    {"findlst", kReadByFindlst},
    {"bellwort-web", kReadByWeb},
}};

constexpr std::string_view kPrefix = "BELLWORT_";
constexpr std::size_t kWidth = 79;
constexpr std::size_t kTextColumn = 24;  // from 0: the help text starts in column 25

// A drive setting matches its name plus exactly one letter: BELLWORT_DRIVE_C and BELLWORT_DRIVE_c
// are taken, BELLWORT_DRIVE_ and BELLWORT_DRIVE_CD are not. The length test also guarantees that
// there is a last character to look at.
bool Takes(const KnownSetting& setting, std::string_view name) {
  if (!setting.driveLetter) return name == setting.name;
  if (name.size() != setting.name.size() + 1 || !name.starts_with(setting.name)) return false;
  const char letter = name.back();
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// A name as the message shows it: nothing of it may act on the terminal.
std::string Printable(std::string_view name) {
  std::string out;
  // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so they become "?"
  // as well; so do blanks and ESC.
  for (const char c : name) out += c > ' ' && c < 0x7F ? c : '?';
  return out;
}

// The paragraph in lines of at most kWidth columns, every line indented to kTextColumn.
void AppendWrapped(std::string& out, std::size_t column, std::string_view text) {
  // The caller has already filled the line up to column, so the first word follows without a blank
  // or a line break.
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blanks in a row give empty words; skipping them leaves one blank between words.
    if (word.empty()) continue;
    // From column 70 a word of 8 letters still fits (70 + 1 + 8 = 79), one of 9 starts the next
    // line.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(kTextColumn, ' ');
      column = kTextColumn;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  out += '\n';
}

}  // namespace

// Nothing for a variable that is not set, but empty text for one set to nothing; callers that
// treat the two alike must test for it. The name is copied because getenv needs a terminating
// null, which a string_view need not have.
std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return value;
}

std::span<const KnownSetting* const> KnownSettings() {
  return kSettings;
}

DosPaths::DriveMap ReadDriveSettings(const SettingLookup& lookup) {
  DosPaths::DriveMap drives;
  // Start-up takes the letter in either case; the capital wins when both are set.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The small letter is looked up first so that the capital's value overwrites it. An empty
    // value is skipped, so an empty BELLWORT_DRIVE_C leaves the value of BELLWORT_DRIVE_c in
    // force.
    for (const char spelt : {static_cast<char>(letter - 'A' + 'a'), letter}) {
      const std::optional<std::string> value = lookup(std::string(kDriveSetting.name) + spelt);
      if (value && !value->empty()) drives[letter] = *value;
    }
  }
  return drives;
}

std::string EnvironmentHelp(std::string_view program) {
  // Stays 0 for a program not in kPrograms; no setting matches then, and the result is the heading
  // alone.
  unsigned reader = 0;
  for (const auto& [name, bit] : kPrograms) reader = name == program ? bit : reader;
  bool readsAll = true;
  // True for bellwort, whose bit is in every entry; setwell, for one, lacks the printer's and gets
  // the second wording.
  for (const KnownSetting* setting : kSettings) readsAll = readsAll && (setting->readers & reader);
  const std::string who(program);
  std::string out = "Environment (" + who +
                    (readsAll ? " reads these; each editor only some, see its --help):\n"
                              : " reads these, and refuses bellwort's others when wrong):\n");
  for (const KnownSetting* setting : kSettings) {
    if ((setting->readers & reader) == 0) continue;
    std::string head = "  " + std::string(setting->synopsis);
    // At least one blank must separate the synopsis from the help text. "  BELLWORT_PRINTER=DEST"
    // has 23 characters and just fits; the longer alert command synopsis gets a line of its own,
    // with the help starting below it.
    if (head.size() + 1 > kTextColumn) {
      out += head + '\n';
      head.clear();
    }
    // Pads a short synopsis, or the emptied head after a long one, to the same column, which
    // AppendWrapped is then told as its starting point.
    head.resize(kTextColumn, ' ');
    out += head;
    AppendWrapped(out, kTextColumn, setting->help);
  }
  return out;
}

std::vector<std::string> UnknownSettingNames(const std::vector<std::string_view>& environment) {
  std::vector<std::string> unknown;
  for (const std::string_view entry : environment) {
    // An entry without "=" is taken whole as a name, as find then returns npos.
    const std::string_view name = entry.substr(0, entry.find('='));
    // Variables of other programs are passed over; only names that start with the prefix can be
    // unknown.
    if (!name.starts_with(kPrefix)) continue;
    bool known = false;
    for (const KnownSetting* setting : kSettings) known = known || Takes(*setting, name);
    // Copied into a string, so the result does not depend on the environment text the views point
    // into.
    if (!known) unknown.emplace_back(name);
  }
  return unknown;
}

void RefuseUnknownSettings() {
  std::vector<std::string_view> environment;
  // environ itself can be null, for instance after clearenv, so it is tested along with the
  // closing null entry.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  const std::vector<std::string> unknown = UnknownSettingNames(environment);
  if (unknown.empty()) return;
  std::string message = unknown.size() == 1 ? "unknown setting " : "unknown settings ";
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    if (i > 0) message += ", ";
    // The names come from the environment as they are and the message may end up on a terminal,
    // hence Printable. All unknown names are gathered first, so one message tells the user of
    // every one.
    message += Printable(unknown[i]);
  }
  message += "; the known settings are";
  const char* separator = " ";
  for (const KnownSetting* setting : kSettings) {
    if (!setting->name.starts_with(kPrefix)) continue;
    message += separator;
    // The drive entry's name is only a prefix; the X stands for the letter, giving
    // BELLWORT_DRIVE_X.
    message += std::string(setting->name) + (setting->driveLetter ? "X" : "");
    separator = ", ";
  }
  throw std::invalid_argument(message + " (see --help)");
}

}  // namespace bellwort
