#include "toolkit/console.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace bellwort {

namespace {

constexpr int kMaxLineLength = 255;
// Where the line is typed again when "Redo from start" had to share the last row with it.
constexpr int kRetryColumn = 17;

void ScrollUp(VideoMemory& video) {
  const int rows = video.rows();
  // Rows are copied from the top down, so each one is read before it is overwritten.
  for (int row = 1; row < rows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.setCell(VideoMemory::offsetOf(row, column), video.at(row + 1, column));
    }
  }
  for (int column = 1; column <= VideoMemory::kColumns; ++column) {
    video.setCell(VideoMemory::offsetOf(rows, column), Cell{' ', video.textAttribute()});
  }
}

void NewLine(VideoMemory& video) {
  if (video.cursorRow() >= video.rows()) {
    ScrollUp(video);
    video.setCursor(video.rows(), 1);
  } else {
    video.setCursor(video.cursorRow() + 1, 1);
  }
}

void PutCharacter(VideoMemory& video, char c) {
  video.setCell(VideoMemory::offsetOf(video.cursorRow(), video.cursorColumn()),
                Cell{static_cast<std::uint8_t>(c), video.textAttribute()});
  // The cursor moves on as soon as column 80 is filled, so 80 characters printed from column 1
  // with PrintLine leave an empty row below them.
  if (video.cursorColumn() >= VideoMemory::kColumns) {
    NewLine(video);
  } else {
    video.setCursor(video.cursorRow(), video.cursorColumn() + 1);
  }
}

// The typed line as it shows, from where typing began: it runs on into the next rows at
// column 80, or with a row end it stays in its row up to that column. Where the line is
// longer than the cells it may use, the last row of them shows the line's end behind a cut
// mark, and the cursor stands in that row's last cell.
class LineEcho {
 public:
  LineEcho(VideoMemory& video, int rowEnd) : video_(video) {
    const int row = video.cursorRow();
    first_ = VideoMemory::offsetOf(row, video.cursorColumn());
    last_ = rowEnd > 0 ? VideoMemory::offsetOf(row, std::max(rowEnd, video.cursorColumn()))
                       : VideoMemory::offsetOf(video.rows(), VideoMemory::kColumns);
    drawnEnd_ = first_;
  }

  void show(std::string_view line) {
    const std::size_t capacity = last_ - first_ + 1;
    const std::size_t lastRowStart = std::max(first_, last_ - (last_ % VideoMemory::kColumns));
    std::size_t end = first_;
    std::size_t cursor = 0;
    if (line.size() < capacity) {
      for (const char c : line) put(end++, c);
      cursor = end;
    } else {
      const std::size_t before = lastRowStart - first_;
      for (std::size_t at = 0; at < before; ++at) put(end++, line[at]);
      // Cut mark, the end of the line, and the cursor in the row's last cell.
      const std::size_t room = last_ - lastRowStart;
      if (room >= 2) {
        put(end++, static_cast<char>(kCutMark));
        for (const char c : line.substr(line.size() - (room - 1))) put(end++, c);
      } else {
        for (const char c : line.substr(line.size() - room)) put(end++, c);
      }
      cursor = last_;
    }
    for (std::size_t at = end; at < drawnEnd_; ++at) put(at, ' ');
    drawnEnd_ = end;
    video_.setCursor(static_cast<int>(cursor / VideoMemory::kColumns) + 1,
                     static_cast<int>(cursor % VideoMemory::kColumns) + 1);
  }

 private:
  // A typed TAB is kept in the line and shown as a blank, never as the control glyph.
  void put(std::size_t offset, char c) {
    video_.setCell(offset,
                   Cell{static_cast<std::uint8_t>(c == '\t' ? ' ' : c), video_.textAttribute()});
  }

  VideoMemory& video_;
  std::size_t first_ = 0;
  std::size_t last_ = 0;
  std::size_t drawnEnd_ = 0;
};

}  // namespace

void ClearScreen(Platform& platform) {
  VideoMemory& video = platform.video();
  const std::size_t cells =
      static_cast<std::size_t>(platform.displayRows()) * VideoMemory::kColumns;
  for (std::size_t offset = 0; offset < cells; ++offset) {
    video.setCell(offset, Cell{' ', video.textAttribute()});
  }
  video.setCursor(1, 1);
}

void Locate(Platform& platform, int row, int column) {
  platform.video().setCursor(row, column);
}

void SetTextColor(Platform& platform, int foreground, int background) {
  // Bit 4 of the foreground becomes bit 7, the blink bit: foreground 31 on background 1 gives
  // 0x9F.
  platform.video().setTextAttribute(static_cast<std::uint8_t>(
      ((background & 0x0F) << 4) | (foreground & 0x0F) | (foreground & 0x10 ? 0x80 : 0)));
}

void PrintText(Platform& platform, std::string_view text) {
  VideoMemory& video = platform.video();
  for (char c : text) PutCharacter(video, c);
}

void PrintLine(Platform& platform, std::string_view text) {
  PrintText(platform, text);
  NewLine(platform.video());
}

std::string ReadLine(Platform& platform, int rowEnd) {
  VideoMemory& video = platform.video();
  LineEcho echo(video, rowEnd);
  std::string line;
  video.showCursor(true);
  for (;;) {
    const Key key = platform.waitKey();
    if (key == keys::Enter) break;
    if (key == keys::Backspace) {
      if (!line.empty()) line.pop_back();
    } else if (key == keys::Escape) {  // the console's line editing: ESC takes back the line
      line.clear();
    } else if (key.isExtended()) {
      continue;
    } else if ((key.character < 32 && key != keys::Tab) ||
               static_cast<int>(line.size()) >= kMaxLineLength) {
      platform.bell();
      continue;
    } else {
      line.push_back(static_cast<char>(key.character));
    }
    echo.show(line);
  }
  video.showCursor(false);
  // The line ends at the start of the next row; on the last row it stays there, so that an
  // entry never scrolls the screen it is typed on.
  video.setCursor(std::min(video.cursorRow() + 1, video.rows()), 1);
  return line;
}

std::optional<std::string> ParseEntryValue(std::string_view line) {
  std::size_t position = 0;
  while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
  std::string value;
  if (position < line.size() && line[position] == '"') {
    const std::size_t close = line.find('"', position + 1);
    // Without a closing quote the rest of the line is the value, with its commas and trailing
    // blanks.
    if (close == std::string_view::npos) return std::string(line.substr(position + 1));
    value = std::string(line.substr(position + 1, close - position - 1));
    position = close + 1;
  } else {
    // With no comma, find gives npos and min turns it into the end of the line.
    const std::size_t comma = std::min(line.find(',', position), line.size());
    value = std::string(line.substr(position, comma - position));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    position = comma;
  }
  for (; position < line.size(); ++position) {
    // The comma that ended a plain value is still at position and is refused here: A,B gives no
    // value, while "A,B" in quotes gives A,B.
    if (line[position] != ' ') return std::nullopt;
  }
  return value;
}

std::string EnterValue(Platform& platform, int rowEnd) {
  VideoMemory& video = platform.video();
  for (;;) {
    if (auto value = ParseEntryValue(ReadLine(platform, rowEnd))) return *value;
    const int row = video.cursorRow();
    if (row < video.rows()) {
      PrintLine(platform, "Redo from start");
      continue;
    }
    // The refused line ended on the last rows: there is no row below for the retry, so the
    // message and the line typed again share the last row, and nothing above moves.
    const std::uint8_t attribute = video.textAttribute();
    PrintAt(video, std::string(VideoMemory::kColumns, ' '), 0, row, 1, attribute);
    PrintAt(video, "Redo from start", 0, row, 1, attribute);
    video.setCursor(row, kRetryColumn);
  }
}

}  // namespace bellwort
