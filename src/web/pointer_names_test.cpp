/*
 * Runs well-formed pointer names and near misses through PointerForName, comparing whole optional
 * events.
 */
#include "web/pointer_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

namespace web {
namespace {

using pc::PointerAction;
using pc::PointerEvent;

TEST(PointerForName, ReadsThePagesPointerNamesAndNothingElse) {
  // The corners 1 1 and 25 80 are the outermost cells accepted, and 0, 26 and 81 lie just past an
  // edge. The others break the form: a sign, a missing column, a doubled or trailing space, a
  // stray letter, an unlisted action, a bare prefix or a key's name.
  const std::pair<std::string_view, std::optional<PointerEvent>> cases[] = {
      {"pointer press 1 1", PointerEvent{PointerAction::kPress, 1, 1}},
      {"pointer press 25 80", PointerEvent{PointerAction::kPress, 25, 80}},
      {"pointer wheel-up 3 40", PointerEvent{PointerAction::kWheelUp, 3, 40}},
      {"pointer wheel-down 12 7", PointerEvent{PointerAction::kWheelDown, 12, 7}},
      {"pointer press 0 1", std::nullopt},
      {"pointer press 26 1", std::nullopt},
      {"pointer press 1 81", std::nullopt},
      {"pointer press -1 5", std::nullopt},
      {"pointer press 1", std::nullopt},
      {"pointer press 1 2 ", std::nullopt},
      {"pointer press 1  2", std::nullopt},
      {"pointer press 1 2x", std::nullopt},
      {"pointer drag 1 2", std::nullopt},
      {"pointer", std::nullopt},
      {"p", std::nullopt},
      {"Enter", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(PointerForName(name), expected) << name;
}

}  // namespace
}  // namespace web
