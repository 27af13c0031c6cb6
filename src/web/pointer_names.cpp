/*
 * Parses a queued name strictly from front to back, cutting off each part as it is recognised:
 * prefix, action, row, one space, column. Anything missing, left over or out of range gives no
 * event, so the caller can try the name as a key instead.
 */
#include "web/pointer_names.h"

#include <array>
#include <utility>

#include "pc/display.h"

namespace web {
namespace {

constexpr std::string_view kPrefix = "pointer ";
// The space at the end of each word belongs to the match, so an action with nothing after it is
// refused.
constexpr std::array<std::pair<std::string_view, pc::PointerAction>, 3> kActions{{
    {"press ", pc::PointerAction::kPress},
    {"wheel-up ", pc::PointerAction::kWheelUp},
    {"wheel-down ", pc::PointerAction::kWheelDown},
}};

// A number from 1 to `highest` at the front of `text`, which then goes on after it.
std::optional<int> TakeNumber(std::string_view& text, int highest) {
  int value = 0;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + (text[digits] - '0');
    // Checked at each digit, so a long run of digits cannot overflow: with 80 as the highest,
    // value never passes 809.
    if (value > highest) return std::nullopt;
    ++digits;
  }
  // Zero passes the check in the loop and is refused here, as rows and columns count from 1.
  if (digits == 0 || value < 1) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

}  // namespace

std::optional<pc::PointerEvent> PointerForName(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  for (const auto& [word, action] : kActions) {
    if (!name.starts_with(word)) continue;
    name.remove_prefix(word.size());
    const std::optional<int> row = TakeNumber(name, pc::kScreenRows);
    if (!row || !name.starts_with(' ')) return std::nullopt;
    name.remove_prefix(1);
    const std::optional<int> column = TakeNumber(name, pc::kScreenColumns);
    if (!column || !name.empty()) return std::nullopt;
    return pc::PointerEvent{action, static_cast<uint8_t>(*row), static_cast<uint8_t>(*column)};
  }
  return std::nullopt;
}

}  // namespace web
