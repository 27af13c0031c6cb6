#include "web/key_names.h"

#include <array>
#include <span>

#include "pc/code_page_437.h"
#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "pc/utf8.h"

namespace web {
namespace {

struct NamedKey {
  std::string_view name;
  uint16_t key;
};

constexpr uint16_t Extended(uint8_t scan) {
  return pc::KeyWord(scan, 0);
}
constexpr uint16_t Character(uint8_t character) {
  return pc::KeyWord(pc::kAsciiScanCodes[character], character);
}

// The keypad gives the same names as the keys beside it (with Num Lock on, its digits and
// signs arrive as characters); Clear is its 5 with Num Lock off.
constexpr std::array kNamedKeys = {
    NamedKey{"ArrowUp", Extended(pc::kScanUp)},
    NamedKey{"ArrowDown", Extended(pc::kScanDown)},
    NamedKey{"ArrowLeft", Extended(pc::kScanLeft)},
    NamedKey{"ArrowRight", Extended(pc::kScanRight)},
    NamedKey{"PageUp", Extended(pc::kScanPgUp)},
    NamedKey{"PageDown", Extended(pc::kScanPgDn)},
    NamedKey{"Home", Extended(pc::kScanHome)},
    NamedKey{"End", Extended(pc::kScanEnd)},
    NamedKey{"Clear", Extended(pc::kScanKeypad5)},
    NamedKey{"Insert", Extended(pc::kScanIns)},
    NamedKey{"Delete", Extended(pc::kScanDel)},
    NamedKey{"Enter", Character(pc::kEnter)},
    NamedKey{"Escape", Character(pc::kEscape)},
    NamedKey{"Backspace", Character(8)},
    NamedKey{"F1", Extended(pc::kScanF1)},
    NamedKey{"F2", Extended(pc::kScanF1 + 1)},
    NamedKey{"F3", Extended(pc::kScanF1 + 2)},
    NamedKey{"F4", Extended(pc::kScanF1 + 3)},
    NamedKey{"F5", Extended(pc::kScanF1 + 4)},
    NamedKey{"F6", Extended(pc::kScanF1 + 5)},
    NamedKey{"F7", Extended(pc::kScanF1 + 6)},
    NamedKey{"F8", Extended(pc::kScanF1 + 7)},
    NamedKey{"F9", Extended(pc::kScanF1 + 8)},
    NamedKey{"F10", Extended(pc::kScanF10)},
};

// A name that is one character: its ASCII key, or its code page 437 code as the terminal gives
// a character typed in UTF-8.
uint16_t SingleCharacter(std::string_view name) {
  const std::span bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  const pc::Utf8Step step = pc::DecodeUtf8(bytes);
  if (step.status != pc::Utf8Status::kCharacter || step.length != name.size()) return 0;
  if (step.code_point < 0x20 || step.code_point == 0x7F) return 0;
  if (step.code_point < 0x80) return Character(static_cast<uint8_t>(step.code_point));
  const int cp437 = pc::UnicodeToCp437(step.code_point);
  return cp437 < 0 ? 0 : pc::KeyWord(0, static_cast<uint8_t>(cp437));
}

}  // namespace

uint16_t KeyWordForName(std::string_view name) {
  if (name.empty()) return 0;
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return SingleCharacter(name);
}

std::string NamedKeys() {
  std::string names;
  for (const NamedKey& named : kNamedKeys) {
    names += named.name;
    names += '\n';
  }
  return names;
}

}  // namespace web
