#include "pc/narration.h"

#include <cstddef>

#include "pc/code_page_437.h"

namespace pc {
namespace {

// Room for a whole resume page, so that telling one never grows the text.
constexpr size_t kWordsReserved = 2048;

// The brackets and spaces a caption is drawn with are no words.
std::string_view Trimmed(std::string_view text, std::string_view around) {
  const size_t first = text.find_first_not_of(around);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(around) - first + 1);
}

constexpr std::string_view kCaptionFrame = " []";
constexpr std::string_view kBlank = " ";

}  // namespace

std::string_view KeyHint(Wait wait) {
  switch (wait) {
    case Wait::kMenu:
      return "Up and Down arrows move the highlight, Enter chooses; or click or tap an item.";
    case Wait::kAnyKey:
      return "Press any key, or click or tap the screen, to continue.";
    case Wait::kResumePage:
      break;
  }
  return "PgUp and PgDn, the mouse wheel or a swipe turn the pages; the arrows move the cursor; "
         "F10 goes back to the Main Menu.";
}

NarrationWords::NarrationWords() {
  words_.reserve(kWordsReserved);
  caption_.reserve(kWordsReserved);
}

std::string_view NarrationWords::Next(const WaitNarration& narration) {
  words_.clear();
  AppendText(Trimmed(narration.caption, kCaptionFrame));
  const bool same_screen = narration.wait == wait_ && words_ == caption_;
  const bool moved = narration.place != place_;
  caption_ = words_;
  wait_ = narration.wait;
  place_ = narration.place;
  switch (narration.wait) {
    case Wait::kMenu: {
      if (same_screen && !moved) return {};
      // Within the same menu only the item the highlight has moved to is said.
      if (same_screen) words_.clear();
      if (!words_.empty()) words_ += '\n';
      const bool known =
          narration.place >= 1 && static_cast<size_t>(narration.place) <= narration.lines.size();
      if (known) AppendText(Trimmed(narration.lines[narration.place - 1], kBlank));
      AppendPlace(known ? ", " : "", narration.place, narration.count);
      break;
    }
    case Wait::kAnyKey:
      // Each such wait is a window just opened, said even when it reads as the one before.
      for (const std::string_view line : narration.lines) AppendLine(line);
      break;
    case Wait::kResumePage:
      if (same_screen && !moved) return {};
      AppendPlace(", page ", narration.place, narration.count);
      for (const std::string_view line : narration.lines) AppendLine(line);
      break;
  }
  return words_;
}

void NarrationWords::AppendText(std::string_view cp437) {
  for (const char byte : cp437) AppendUtf8(words_, Cp437ToUnicode(static_cast<uint8_t>(byte)));
}

// Blank lines say nothing; each line said stands on a line of its own.
void NarrationWords::AppendLine(std::string_view cp437) {
  const std::string_view text = Trimmed(cp437, kBlank);
  if (text.empty()) return;
  if (!words_.empty()) words_ += '\n';
  AppendText(text);
}

void NarrationWords::AppendPlace(std::string_view what, int place, int count) {
  words_ += what;
  AppendNumber(place);
  words_ += " of ";
  AppendNumber(count);
}

// Places and counts are small and never negative: a menu's ten items, the browser's pages.
void NarrationWords::AppendNumber(int number) {
  const size_t at = words_.size();
  do {
    words_.insert(words_.begin() + static_cast<std::ptrdiff_t>(at),
                  static_cast<char>('0' + number % 10));
    number /= 10;
  } while (number > 0);
}

}  // namespace pc
