// What the three editors share: their screen frame and heading, their help screen, the field
// edit by which the sysop retypes a value, the typed answer of their closing questions, the short
// pauses a key ends, and the screen that tells why an editor stopped without changing its file.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/platform.h"
#include "toolkit/failure.h"
#include "toolkit/text_file.h"

namespace bellwort {

inline constexpr int kTypingColour = 10;       // what the sysop types into a field
inline constexpr int kAnswerColour = 11;       // answers at the closing prompts
inline constexpr int kModeWordAttribute = 12;  // KEYLOOM's mode word

// The bottom line of every edit page.
inline constexpr const char* kEditPageFooter = "[ ESC To Save Data Or SHIFT F1 For Help ]";

// Clears the screen and draws the double frame from row 1 to bottomRow, inside left alone.
void DrawEditorFrame(Platform& platform, int bottomRow);

// A text centred on its row by the first rule; one too long for the row starts in column 1.
void PrintHeading(Platform& platform, std::string_view text, int row, int attribute);

// The help screen: the heading in row 1, then the lines from row 3 on every other row, starting
// in the given column, and "[ Press Any Key To Continue ]" in the frame's bottom row just
// below them. Returns once a key is pressed.
void ShowEditorHelp(Platform& platform, std::string_view heading,
                    std::span<const char* const> lines, int column);

// A field on an edit page: its row, the column its value starts in, the width of the value
// area that is blanked before typing, and the column the typing stays within (0: it runs on
// into the next rows, see ReadLine).
struct FieldPlace {
  int row;
  int column;
  int width;
  int rowEnd = 0;
};

// Blanks the value area, then reads a value typed at the field in the typing colour. An
// empty entry gives the field back its value as loaded; anything else replaces it.
void FieldEdit(Platform& platform, const FieldPlace& place, std::string& value,
               const std::string& loaded);

// Reads one typed value at (row, column) in the given colour, with "Redo from start"; the
// row end as for ReadLine.
std::string ReadEntryAt(Platform& platform, int row, int column, int colour, int rowEnd = 0);

// The answer of a closing question counts as yes when it starts with Y or y.
bool IsYes(std::string_view answer);

// Waits up to the given seconds; a key pressed meanwhile ends the wait and is used up.
void PauseOrKey(Platform& platform, double seconds);

// A failure in words for the sysop: what failed, what DOS called it, and its number.
std::string DescribeFailure(const RuntimeFailure& failure);

// The words of text on lines of at most width characters, broken at blanks; a word longer
// than a line is cut. An empty text gives one empty line.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

// Tells why an editor stops: the bell, a frame down to row 5 with the heading and a short
// summary centred in row 3, then the detail lines from row 7 in bright white (broken between words
// to fit the row, and followed by the advice on each drive that could not be used), and
// "[ Press Any Key To Continue ]" in the frame's bottom row until a key is pressed; the cursor
// is left on the line after the details.
void ShowEditorFailure(Platform& platform, std::string_view heading, std::string_view summary,
                       const std::vector<std::string>& details);

// The closing routine every editor ends with: the save question on a frame down to row 5,
// the answer read at answerColumn of row 3; on yes the writing message and the save itself.
// A failed save is told with ShowEditorFailure (notSaved as its summary) and gives 1;
// otherwise the cursor goes to row 7, column 1 in bright white and the result is 0.
struct ClosingRoutine {
  std::string_view question;
  int answerColumn;
  std::string writing;
  std::string_view failureHeading;
  std::string_view notSaved;
};
int RunClosingRoutine(Platform& platform, const ClosingRoutine& closing,
                      const std::function<WriteResult()>& save);

// The closing routine's last screen drawn again, after what the editor asked once the file
// was saved: the frame down to row 5, the heading, the writing message, and the cursor at
// row 7, column 1 in bright white, below what is left.
void EndOnWritingScreen(Platform& platform, std::string_view writing);

}  // namespace bellwort
