// Whole-screen pictures for tests: the 80 x 25 characters as UTF-8 text (code page 437 glyphs),
// and the attributes as one legend character per cell, compared side by side on failure; plus the
// raw page bytes and a screen of dots, for tests that check a drawing and its undoing cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
// The same for rows that a test builds in a loop.
std::string PictureOfRows(const std::vector<std::string>& rows);
// 25 rows of 80 times `cell`: a screen of one character, or of one colour in an attribute picture.
std::string FilledPicture(char cell);
// `picture` with `rows`, padded as Picture pads them, in place of its own rows from `first_row`
// (1-based) on; so a picture that differs from another in a few rows says only those.
std::string ReplaceRows(std::string_view picture, int first_row,
                        std::initializer_list<std::string_view> rows);

// The visible page as video memory holds it: character byte, then attribute byte, cell by cell.
std::vector<uint8_t> PageBytes(const pc::VideoAdapter& video);
// Puts '.' in light grey on black in every cell, so that every cell a drawing touches shows.
void FillWithDots(pc::VideoAdapter& video);

::testing::AssertionResult SamePicture(const char* expected_expr, const char* actual_expr,
                                       const std::string& expected, const std::string& actual);

}  // namespace testing_support

#define EXPECT_SCREEN(expected, actual) \
  EXPECT_PRED_FORMAT2(::testing_support::SamePicture, expected, actual)
