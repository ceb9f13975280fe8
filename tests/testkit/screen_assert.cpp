/*
 * Compares cells of the video memory with what a test expects and stops at the first that differs,
 * naming its row and column, both counted from 1. The checks return a result instead of failing
 * the test themselves, so the caller wraps them in EXPECT_TRUE and the failure shows the caller's
 * line.
 */
#include "testkit/screen_assert.h"

#include <sstream>

namespace bellwort::testing {

std::string RowText(const VideoMemory& video, int row) {
  return video.text(row, 1, VideoMemory::kColumns);
}

::testing::AssertionResult TextAt(const VideoMemory& video, int row, int column,
                                  std::string_view text, int attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t offset = VideoMemory::offsetOf(row, column) + i;
    const Cell cell = video.cell(offset);
    // The cast matters for characters above 127: where char is signed, '\xe9' is -23 while the
    // cell holds 233. The message gives the found character as a number too, since it may not be
    // printable.
    if (cell.character != static_cast<std::uint8_t>(text[i]) || cell.attribute != attribute) {
      return ::testing::AssertionFailure()
             << "at row " << row << " column " << column + static_cast<int>(i) << " wanted '"
             << text[i] << "'/" << attribute << " found '" << static_cast<char>(cell.character)
             << "'(" << static_cast<int>(cell.character) << ")/" << static_cast<int>(cell.attribute)
             << "\nrow: [" << RowText(video, row) << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CharsAt(const VideoMemory& video, int row, int column,
                                   std::string_view text) {
  // Reads as many cells as the text has characters, so whatever follows the text on the row is not
  // checked.
  const std::string found = video.text(row, column, static_cast<int>(text.size()));
  if (found == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at row " << row << " column " << column << " wanted ["
                                       << text << "] found [" << found << "]";
}

::testing::AssertionResult AttributeRun(const VideoMemory& video, int row, int column, int count,
                                        int attribute) {
  // A count of 0 passes without looking at a cell.
  for (int i = 0; i < count; ++i) {
    const Cell cell = video.cell(VideoMemory::offsetOf(row, column) + static_cast<std::size_t>(i));
    if (cell.attribute != attribute) {
      return ::testing::AssertionFailure()
             << "at row " << row << " column " << column + i << " wanted attribute " << attribute
             << " found " << static_cast<int>(cell.attribute);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult BlankFrom(const VideoMemory& video, int row, int column) {
  for (int c = column; c <= VideoMemory::kColumns; ++c) {
    // Only the space character counts as blank; a cell holding 0 fails even though it may look
    // empty.
    if (video.at(row, c).character != ' ') {
      return ::testing::AssertionFailure() << "row " << row << " column " << c << " is '"
                                           << static_cast<char>(video.at(row, c).character) << "'";
    }
  }
  return ::testing::AssertionSuccess();
}

std::string ScreenDump(const VideoMemory& video, int rows) {
  std::ostringstream out;
  // The bars show where each row begins and ends, so blanks at the end can be seen.
  for (int row = 1; row <= rows; ++row) out << row << "\t|" << RowText(video, row) << "|\n";
  return out.str();
}

}  // namespace bellwort::testing
