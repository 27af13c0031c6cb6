// Whole-screen pictures for tests: the 80 x 25 characters as UTF-8 text (code page 437 glyphs),
// and the attributes as one legend character per cell, compared side by side on failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pc/video_adapter.h"

namespace testing_support {

// 25 lines of 80 glyphs, each line ended by '\n'.
std::string ScreenText(const pc::VideoAdapter& video);
// One character per cell from `legend` (attribute to character); '?' for any other attribute.
std::string AttributePicture(const pc::VideoAdapter& video, const std::map<uint8_t, char>& legend);
// The glyphs of one row from `column` for `length` cells (1-based).
std::string RowText(const pc::VideoAdapter& video, int row, int column = 1, int length = 80);

// Joins picture lines given one per argument, padding each to 80 columns, and adds blank lines
// up to 25 rows; so an expected screen can be written as a list of its non-blank top rows.
std::string Picture(std::initializer_list<std::string_view> rows);

::testing::AssertionResult SamePicture(const char* expected_expr, const char* actual_expr,
                                       const std::string& expected, const std::string& actual);

}  // namespace testing_support

#define EXPECT_SCREEN(expected, actual) \
  EXPECT_PRED_FORMAT2(::testing_support::SamePicture, expected, actual)
