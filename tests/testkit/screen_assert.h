// Assertions on exact cells of the video memory: characters, rows, columns, attributes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/codecs/video_memory.h"

namespace bellwort::testing {

// The 80 characters of a row of page 0 as bytes.
std::string RowText(const VideoMemory& video, int row);

// The text stands at (row, column) and every one of its cells has the attribute.
::testing::AssertionResult TextAt(const VideoMemory& video, int row, int column,
                                  std::string_view text, int attribute);
// The text stands at (row, column), whatever the attributes.
::testing::AssertionResult CharsAt(const VideoMemory& video, int row, int column,
                                   std::string_view text);
// count cells from (row, column) on carry the attribute.
::testing::AssertionResult AttributeRun(const VideoMemory& video, int row, int column, int count,
                                        int attribute);
// Every cell of the row from column to 80 is a blank (any attribute).
::testing::AssertionResult BlankFrom(const VideoMemory& video, int row, int column);

// A readable dump of the first rows, for failure messages.
std::string ScreenDump(const VideoMemory& video, int rows = 25);

}  // namespace bellwort::testing
