// One window in the information screens' look, centred across the screen with its shadow, so
// that it reads as the answer to the menu item just chosen.
#include "notices/unavailable_screens.h"

#include <cstdint>
#include <string_view>

namespace notices {
namespace {

constexpr int16_t kTop = 9;
constexpr int16_t kLeft = 14;
constexpr int16_t kHeight = 7;
constexpr int16_t kWidth = 56;

constexpr int16_t kMessageRow = 2;  // counted from the window's top border line
constexpr int16_t kPromptRow = 4;
constexpr std::string_view kPrompt = "Hit any key to continue...";

struct Refusal {
  std::string_view caption;  // the menu item it answers
  std::string_view message;
};

Refusal RefusalOf(UnavailableAction action) {
  switch (action) {
    case UnavailableAction::kDosShell:
      return {"Exit to DOS Shell", "The DOS shell is not available in this session."};
    case UnavailableAction::kPrinting:
      break;
  }
  return {"Print Resume", "Printing is not available in this session."};
}

}  // namespace

void ShowNotAvailable(window::WindowStack& windows, UnavailableAction action) {
  const Refusal refusal = RefusalOf(action);
  window::OpenInformationWindow(windows, kTop, kLeft, kHeight, kWidth, refusal.caption);
  windows.CenterLine(kMessageRow, refusal.message);
  windows.CenterLine(kPromptRow, kPrompt);
  // A key typed while the window grew is already waiting and closes it at once.
  windows.WaitForAnyKey();
  windows.CloseWindow();
}

}  // namespace notices
