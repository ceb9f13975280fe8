/*
 * Fills BELLWORT.CFG from the lines of a PCBOARD.DAT and reports what each filled line held before
 * and holds now. SetFromPcboard first collects and checks the wanted lines, then loads the present
 * configuration or the defaults, replaces the lines that have a source, and writes the whole file
 * once. The checks come before that write, so a failure in one of them leaves BELLWORT.CFG as it
 * was.
 */
#include "setwell/from_pcboard.h"

#include <array>
#include <map>

#include "platform/codecs/escaped_text.h"
#include "setwell/pcboard_dat.h"
#include "setwell/setwell.h"
#include "toolkit/failure.h"
#include "toolkit/field_edit.h"
#include "toolkit/text_file.h"

namespace bellwort {

namespace {

// One value to copy, from a line of PCBOARD.DAT to a line of BELLWORT.CFG.
struct Source {
  int configLine;
  int pcboardLine;
  const char* what;  // the field, as the report names it
};

// The utility directory is not here, because it comes from the path of PCBOARD.DAT and not from a
// line in it.
constexpr std::array kSources{
    Source{config_line::kNodeStatusFile, pcboard_line::kNodeStatusFile, "node status file"},
    Source{config_line::kIndexDirectory, pcboard_line::kIndexDirectory, "user index directory"},
    Source{config_line::kUsersFile, pcboard_line::kUsersFile, "users file"},
    Source{config_line::kCallerLogPrefix, pcboard_line::kCallerLog, "caller log"},
    Source{config_line::kChatDirectory, pcboard_line::kChatDirectory, "node chat directory"},
    Source{config_line::kSecurityLevelFile, pcboard_line::kSecurityLevelFile, "PWRD file"},
    Source{config_line::kStatisticsFile, pcboard_line::kStatisticsFile, "PCBSTATS.DAT"},
};

// Each pcboardLine in kSources must be here as well: a line not listed never reaches found, and
// the copying loop would pass over it without a word. The node number has no row in kSources; it
// serves only to trim the caller log name.
constexpr std::array kWanted{
    pcboard_line::kChatDirectory, pcboard_line::kIndexDirectory,    pcboard_line::kUsersFile,
    pcboard_line::kCallerLog,     pcboard_line::kSecurityLevelFile, pcboard_line::kNodeStatusFile,
    pcboard_line::kNodeNumber,    pcboard_line::kStatisticsFile,
};

bool IsDosName(const std::string& path) {
  // "C:USERS" counts by its colon and "PCB\USERS" by its backslash; "USERS" and "/pcb/users" do
  // not count.
  return path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
}

// Lines 4 and 7 are prefixes a name is glued to: they end in a backslash.
std::string AsDirectoryPrefix(std::string directory) {
  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') {
    // "C:\PCB\INDEX" and a bare "INDEX" get a backslash; "/pcb/index" gets a slash. An empty name
    // stays empty.
    directory += IsDosName(directory) || directory.find('/') == std::string::npos ? "\\" : "/";
  }
  return directory;
}

// The directory part of a DOS or Linux name, without its last separator.
std::string DirectoryOf(const std::string& path) {
  const std::size_t end = path.find_last_of(IsDosName(path) ? "\\" : "/");
  // "C:PCBOARD.DAT" gives "C:", and a bare "PCBOARD.DAT" gives ".", the current directory.
  if (end == std::string::npos) return IsDosName(path) ? path.substr(0, 2) : ".";
  // "/PCBOARD.DAT" gives "/"; cutting at the separator would leave an empty name.
  if (end == 0) return path.substr(0, 1);
  if (end == 2 && path[1] == ':') return path.substr(0, 3);  // "C:\"
  return path.substr(0, end);
}

// Line 12 for a PCBOARD.DAT named as path: a DOS name's directory as typed; a Linux one's as
// a DOS name when it lies on a mapped drive, else as an absolute path, since the monitor
// changes to it from line 13's directory.
std::string UtilityDirectory(const DosPaths& paths, const std::string& path) {
  if (IsDosName(path)) return DirectoryOf(path);
  const std::string absolute = AbsoluteHostPath(DirectoryOf(path));
  const std::string dosName = paths.dosName(absolute);
  return dosName.empty() ? absolute : dosName;
}

std::string Failure(const std::string& text) {
  return EscapedText(text);
}

}  // namespace

FromPcboardResult SetFromPcboard(Platform& platform, const std::string& path) {
  FromPcboardResult result;
  // Fills the shared result and returns a copy of it, so a caller must write "return fail(...)" to
  // stop there.
  auto fail = [&result](const std::string& message) {
    result.status = 1;
    result.failure = Failure(message);
    return result;
  };

  const ResolvedPath resolved = platform.paths().resolve(path);
  if (resolved.error != 0) {
    std::string message =
        "cannot read " + path + ": " + DescribeFailure(RuntimeFailure(resolved.error, "its name"));
    for (const std::string& advice : platform.paths().mappingAdvice()) message += "; " + advice;
    return fail(message);
  }
  PcboardDat dat;
  try {
    dat = ReadPcboardDat(resolved.native, path, kWanted);
  } catch (const PcboardDatError& error) {
    return fail(error.what());
  }

  std::map<int, std::string> found;
  std::vector<std::string> notes;
  for (const int wanted : kWanted) {
    const auto line = dat.lines.find(wanted);
    // An empty line counts as lacking, the same as one that is not there.
    if (line != dat.lines.end() && !line->second.empty()) {
      found[wanted] = line->second;
      continue;
    }
    const std::string lacks = path + " has " +
                              (line == dat.lines.end() ? "no line " : "an empty line ") +
                              std::to_string(wanted);
    if (wanted == pcboard_line::kStatisticsFile && line == dat.lines.end() &&
        dat.majorVersion < 15) {
      notes.push_back(lacks + " (PCBSTATS.DAT): PCBoard " + std::to_string(dat.majorVersion) +
                      ".x keeps no such line, so line 14 stays as it was");
      continue;
    }
    if (line == dat.lines.end() && dat.lineCount < wanted) {
      return fail(lacks + ": it ends after line " + std::to_string(dat.lineCount) +
                  ", so BELLWORT.CFG was not written");
    }
    return fail(lacks + ", so BELLWORT.CFG was not written");
  }

  // The old file's lines, or a new file's defaults; an unreadable or short file is kept.
  Configuration config;
  bool existed = true;
  try {
    const std::vector<std::string> lines =
        ReadTextLines(platform, kConfigurationFileName, kConfigurationLines);
    if (lines.size() < static_cast<std::size_t>(kConfigurationLines)) {
      return fail("BELLWORT.CFG holds " + std::to_string(lines.size()) +
                  " lines; it needs all fourteen, so it was left as it is");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) config.lines[i] = lines[i];
  } catch (const RuntimeFailure& failure) {
    // Only a missing file leads to the defaults. After another read error the file may still hold
    // settings, which writing the defaults would destroy.
    if (failure.dosError() != dos_error::kFileNotFound) {
      return fail("BELLWORT.CFG cannot be read: " + DescribeFailure(failure) +
                  "; nothing was written");
    }
    existed = false;
    const auto& defaults = DefaultConfigurationLines();
    for (std::size_t i = 0; i < defaults.size(); ++i) config.lines[i] = defaults[i];
    config.line(config_line::kHomeDirectory) = BellwortDirectoryLine(platform.paths());
  }
  // Taken before any line is replaced, for the left side of the report; for a new file that side
  // shows the defaults.
  const Configuration old = config;

  for (const Source& source : kSources) {
    const auto value = found.find(source.pcboardLine);
    // Only the statistics line can be missing here, since a gap in the others has already ended
    // the call.
    if (value == found.end()) continue;
    std::string text = value->second;
    if (source.configLine == config_line::kIndexDirectory ||
        source.configLine == config_line::kChatDirectory) {
      text = AsDirectoryPrefix(text);
    }
    if (source.configLine == config_line::kCallerLogPrefix) {
      const std::string& node = found[pcboard_line::kNodeNumber];
      // With node "2", "C:\PCB\CALLER2" becomes "C:\PCB\CALLER", to which the monitor adds its
      // node number again. The size test keeps a log named just "2" from being cut to nothing; it
      // is copied whole, with a note.
      if (text.size() > node.size() && text.ends_with(node)) {
        text.resize(text.size() - node.size());
      } else {
        notes.push_back(path + " line 30 (" + text + ") does not end in the node number " + node +
                        " of line 91; bellwort adds a node number to line 6, so check it");
      }
    }
    config.line(source.configLine) = text;
  }
  config.line(config_line::kUtilityDirectory) = UtilityDirectory(platform.paths(), path);

  const WriteResult written =
      WriteTextLines(platform, kConfigurationFileName,
                     std::vector<std::string>(config.lines.begin(), config.lines.end()));
  if (!written.ok) {
    // The message may be followed by what became of the files, which is added only when there is
    // something to tell.
    return fail("BELLWORT.CFG was not written: " + written.message +
                (written.afterwards.empty() ? "" : "; " + written.afterwards));
  }

  std::string report;
  // Going by configuration line puts the report in the order of BELLWORT.CFG, whatever the order
  // of kSources. A line without a source keeps a null what and is left out; a filled line is
  // listed even when its value did not change.
  for (int line = config_line::kNodeStatusFile; line <= kConfigurationLines; ++line) {
    const char* what = line == config_line::kUtilityDirectory ? "PCBOARD.DAT directory" : nullptr;
    for (const Source& source : kSources) {
      if (source.configLine == line && found.count(source.pcboardLine) != 0) what = source.what;
    }
    if (what == nullptr) continue;
    report += "line " + std::to_string(line) + ", " + what + ": " + old.line(line) + " -> " +
              config.line(line) + "\n";
  }
  for (const std::string& note : notes) report += "note: " + note + "\n";
  report +=
      std::string(existed ? "BELLWORT.CFG written" : "BELLWORT.CFG made") + " from " + path + "\n";
  // Values from both files and the path go into the report raw, so it is escaped here once, as a
  // whole.
  result.report = EscapedText(report, true);
  return result;
}

}  // namespace bellwort
