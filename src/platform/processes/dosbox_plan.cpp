/*
 * Turns a request into the arguments, environment, file names and file texts of one DOSBox run; it
 * writes no file and starts nothing itself. Drives are chosen first, then the current directory's
 * names and the mount directories are checked, and the autoexec is built last, because its text
 * depends on the final drive table. The early refusals return a plan with nothing else in it,
 * while the size refusal at the end leaves a filled one, so a caller has to test the refusal
 * before using the rest.
 */
#include "platform/processes/dosbox_plan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace bellwort {

namespace {

// DOSBox keeps Z: for itself (its command processor and MOUNT live there).
constexpr char kDosBoxDrive = 'Z';
// Used both in the host path and in the DOS redirection, so it has to remain an 8.3 name.
constexpr const char* kCaptureName = "STDOUT.TXT";

// Sound off, the fastest emulation, no devices a utility could wait on; a later file (the
// sysop's own) may change any of it.
constexpr const char* kSettings =
    "[sdl]\n"
    "fullscreen=false\n"
    "autolock=false\n"
    "[cpu]\n"
    "core=auto\n"
    "cycles=max\n"
    "[mixer]\n"
    "nosound=true\n"
    "[midi]\n"
    "mpu401=none\n"
    "mididevice=none\n"
    "[sblaster]\n"
    "sbtype=none\n"
    "oplmode=none\n"
    "[gus]\n"
    "gus=false\n"
    "[speaker]\n"
    "pcspeaker=false\n"
    "tandy=off\n"
    "disney=false\n"
    "[joystick]\n"
    "joysticktype=none\n";

// With a null buffer realpath allocates the result, which is why it is freed here. A path that
// cannot be resolved comes back unchanged.
std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return out;
}

// The components of path below root, when root holds it.
std::optional<std::vector<std::string>> ComponentsBelow(const std::string& root,
                                                        const std::string& path) {
  // Root "/" becomes empty so that the prefix tested is "/" and not "//". The added slash keeps
  // /srv/cd from counting as below /srv/c. A path equal to root gives an empty list, which differs
  // from nullopt.
  const std::string base = root == "/" ? "" : root;
  if (path != root && path.rfind(base + "/", 0) != 0) return std::nullopt;
  std::vector<std::string> components;
  std::string current;
  for (char c : path.substr(base.size())) {
    if (c == '/') {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);
  return components;
}

// Bytes from 128 up pass, so a UTF-8 letter is accepted, but IsDosName counts each of its bytes
// towards the eight or three.
bool DosNameCharacter(unsigned char c) {
  if (std::isalnum(c) != 0 || c >= 128) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string::npos;
}

// Inside an autoexec, which DOSBox runs as a batch file, a % would start a variable.
std::string BatchText(const std::string& text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    // Batch processing turns %% back into one %, so 50% is written as 50%%.
    if (c == '%') out.push_back('%');
  }
  return out;
}

// Why DOSBox's MOUNT cannot take the host directory in quotes, or "".
std::string Unmountable(const std::string& directory) {
  for (char c : directory) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') return "its name holds a \"";
    // A line feed would cut the mount line in two. The unsigned cast keeps bytes above 0x7F from
    // comparing as negative.
    if (byte < 0x20 || byte == 0x7F) return "its name holds a control character";
  }
  return {};
}

std::string DriveText(char letter) {
  return std::string(1, letter) + ":";
}

}  // namespace

bool IsDosName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  // "NAME" passes and "NAME." does not. In "A.B.C" the extension is "B.C", short enough, but its
  // dot fails the character test below.
  if (dot != std::string::npos && extension.empty()) return false;
  for (const std::string& part : {base, extension}) {
    for (char c : part) {
      if (!DosNameCharacter(static_cast<unsigned char>(c))) return false;
    }
  }
  return true;
}

DosBoxPlan PlanDosBoxRun(const DosBoxRequest& request) {
  DosBoxPlan plan;
  // The command becomes one line of the autoexec; a line end inside it would make the remainder a
  // command of its own.
  for (char c : request.commandLine) {
    if (c == '\r' || c == '\n') {
      plan.refusal = "DOSBox cannot run a command line that holds a line end";
      return plan;
    }
  }

  // The drives DOSBox gets, and where in them the current directory is.
  DosPaths::DriveMap mounts;
  char currentDrive = 0;
  std::vector<std::string> currentPath;
  std::size_t longestRoot = 0;
  // Both sides are resolved, so a current directory reached through a symbolic link still matches
  // its drive.
  const std::string here = RealPath(request.currentDirectory);
  for (const auto& [letter, directory] : request.drives) {
    const std::string root = RealPath(directory);
    const auto below = ComponentsBelow(root, here);
    // Z: is never put in the mounts. It claims the current directory only while no other drive
    // has, and any other drive holding the directory replaces it, whichever comes first.
    if (letter == kDosBoxDrive) {
      if (below && currentDrive == 0) currentDrive = kDosBoxDrive;  // refused below
      continue;
    }
    mounts[letter] = directory;
    // The deepest root wins: with C: on /srv and D: on /srv/games, the directory /srv/games/chess
    // becomes D: with the path {chess}.
    if (below && (currentDrive == 0 || currentDrive == kDosBoxDrive || root.size() > longestRoot)) {
      currentDrive = letter;
      currentPath = *below;
      longestRoot = root.size();
    }
  }
  if (currentDrive == kDosBoxDrive) {
    plan.refusal = "DOSBox keeps drive Z: for itself: Z: cannot be the current drive there";
    return plan;
  }
  // Holds mounts by reference, so the later search for a capture drive sees a letter taken for the
  // current directory. 0 means none is free.
  auto freeLetter = [&mounts](std::string_view order) -> char {
    for (char letter : order) {
      if (mounts.count(letter) == 0) return letter;
    }
    return 0;
  };
  if (currentDrive == 0) {
    // A directory outside every mapped drive is made a drive of its own.
    currentDrive = freeLetter("CDEFGHIJKLMNOPQRSTUVWXY");
    if (currentDrive == 0) {
      plan.refusal = "DOSBox has no free drive letter for the current directory";
      return plan;
    }
    // The directory is the root of its new drive, so currentPath stays empty and the cd goes to
    // "\".
    mounts[currentDrive] = here;
  }
  std::string dosDirectory = "\\";
  for (std::size_t i = 0; i < currentPath.size(); ++i) {
    if (!IsDosName(currentPath[i])) {
      plan.refusal = "DOSBox cannot enter " + currentPath[i] + ": not a DOS 8.3 name";
      return plan;
    }
    if (i > 0) dosDirectory += "\\";
    dosDirectory += currentPath[i];
  }
  for (const auto& [letter, directory] : mounts) {
    if (const std::string why = Unmountable(directory); !why.empty()) {
      plan.refusal = "DOSBox cannot mount " + DriveText(letter) + " " + directory + ": " + why;
      return plan;
    }
  }

  const std::string work = request.workDirectory;
  plan.settingsFile = work + "/settings.conf";
  plan.autoexecFile = work + "/autoexec.conf";
  plan.logFile = work + "/dosbox.log";
  plan.settings = kSettings;
  plan.arguments = {"dosbox", "-conf", plan.settingsFile};
  if (!request.sysopConfiguration.empty()) {
    plan.arguments.insert(plan.arguments.end(), {"-conf", request.sysopConfiguration});
  }
  // Placed after the sysop's file, so that its [autoexec] lines run before these, which may end in
  // exit.
  plan.arguments.insert(plan.arguments.end(), {"-conf", plan.autoexecFile});
  plan.environment = {"SDL_AUDIODRIVER=dummy"};
  if (!request.display) plan.environment.push_back("SDL_VIDEODRIVER=dummy");

  char captureDrive = 0;
  const bool capture = !request.display && !request.commandLine.empty();
  if (capture) {
    captureDrive = freeLetter("YXWVUTSRQPONMLKJIHGFEDC");
    // With no letter free the command runs without redirection and captureFile stays empty.
    if (captureDrive != 0) {
      plan.captureDirectory = work + "/capture";
      plan.captureFile = plan.captureDirectory + "/" + kCaptureName;
      mounts[captureDrive] = plan.captureDirectory;
    }
  }

  // A sysop's own configuration may have mounted a letter already: this mapping wins.
  const bool unmountFirst = !request.sysopConfiguration.empty();
  std::string& autoexec = plan.autoexec;
  autoexec = "[autoexec]\n";
  for (const auto& [letter, directory] : mounts) {
    if (unmountFirst) autoexec += std::string("@mount -u ") + letter + "\n";
    autoexec += std::string("@mount ") + letter + " \"" + BatchText(directory) + "\"\n";
  }
  // The drive has to be switched first, since the cd names no drive and acts on the current one.
  autoexec += "@" + DriveText(currentDrive) + "\n";
  autoexec += "@cd " + BatchText(dosDirectory) + "\n";
  if (!request.commandLine.empty()) {
    // The redirection stands first, so that the program's command tail is the line's own.
    std::string line = "@";
    // With Y: as the capture drive, the command DIR becomes "@> Y:\STDOUT.TXT DIR".
    if (captureDrive != 0) {
      line += "> " + DriveText(captureDrive) + "\\" + kCaptureName + " ";
    }
    autoexec += line + BatchText(request.commandLine) + "\n";
    autoexec += "@exit\n";
  }
  // Measured on the finished text, so doubled percent signs count; exactly 4096 bytes still pass.
  const std::size_t bytes = AutoexecBytes(autoexec) + request.sysopAutoexecBytes;
  if (bytes > kDosBoxAutoexecBytes) {
    plan.refusal = "DOSBox's autoexec would be " + std::to_string(bytes) + " bytes, over its " +
                   std::to_string(kDosBoxAutoexecBytes) + ": map shorter directories";
  }
  return plan;
}

std::size_t AutoexecBytes(std::string_view configuration) {
  std::size_t bytes = 0;
  bool inAutoexec = false;
  while (!configuration.empty()) {
    // A last line without a line feed gives npos, which min turns into the remaining length.
    const std::size_t end = std::min(configuration.find('\n'), configuration.size());
    std::string_view line = configuration.substr(0, end);
    configuration.remove_prefix(std::min(end + 1, configuration.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '[') {
      std::string section;
      for (const char c : line.substr(first)) {
        section += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      // Section header lines are not counted themselves: "[autoexec]\n@exit\n" gives 5 + 2 = 7.
      // Blank lines inside the section cost 2 each.
      inAutoexec = section.rfind("[autoexec]", 0) == 0;
      continue;
    }
    if (inAutoexec) bytes += line.size() + 2;  // DOSBox ends each line with CR LF
  }
  return bytes;
}

}  // namespace bellwort
