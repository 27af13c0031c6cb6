// What the program waits for now, told by the program itself from its own menus, windows and
// pages (never read back from the screen's cells), for whoever shows the screen with words beside
// it: the page's line naming the keys and its screen reader's live region. The terminal shows the
// screen alone and is told nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

enum class Wait : uint8_t {
  kMenu,        // a menu, with its items and the highlighted one
  kAnyKey,      // a window that any key (or a click) closes
  kResumePage,  // a page of the resume browser
};

// The texts are code page 437, as the program writes them; they need only last the call.
struct WaitNarration {
  Wait wait = Wait::kAnyKey;
  std::string_view caption;                 // the menu's, the window's, the browser's title
  std::span<const std::string_view> lines;  // the items, the window's text, the page's lines
  int place = 0;                            // the highlighted item or the page, from 1
  int count = 0;                            // of items or pages
};

class Narrator {
 public:
  virtual ~Narrator() = default;
  // Told each time the program is about to wait, whether or not anything changed.
  virtual void Tell(const WaitNarration& narration) = 0;
};

class SilentNarrator final : public Narrator {
 public:
  void Tell(const WaitNarration&) override {}
};

// The keys (and the pointer) that act in a wait, in words.
std::string_view KeyHint(Wait wait);

// The words to say as the program comes to each wait: the whole of a menu, window or page when
// it is new, only the item and its place when a menu's highlight moves, nothing when nothing
// changed. UTF-8, one line of the screen's text a line.
class NarrationWords {
 public:
  NarrationWords();
  // Empty when there is nothing new to say.
  std::string_view Next(const WaitNarration& narration);

 private:
  void AppendText(std::string_view cp437);
  void AppendLine(std::string_view cp437);
  void AppendPlace(std::string_view what, int place, int count);
  void AppendNumber(int number);

  std::string words_;
  Wait wait_ = Wait::kAnyKey;
  std::string caption_;  // the last wait's, in UTF-8 without its brackets
  int place_ = -1;
};

}  // namespace pc
