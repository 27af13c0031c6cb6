// A test machine for the menus: scripted keys that let a test look at the screen just before
// each key is taken, and a recording command runner that lets it look when a command starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/emulated_pc.h"
#include "shell/console.h"
#include "shell/menu_selector.h"
#include "support/test_machine.h"
#include "window/window.h"

namespace shell::menu_testing {

class WatchedKeys final : public pc::KeySource {
 public:
  void PollKeys(pc::KeyboardBuffer& buffer) override { script.PollKeys(buffer); }
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    if (before_each_key && !script.Exhausted()) before_each_key();
    script.WaitForKeys(buffer);
  }

  testing_support::ScriptedKeySource script;
  std::function<void()> before_each_key;
};

class WatchedCommands final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override {
    if (at_start) at_start();
    recorded.RunCommand(command_line, output);
  }
  void RunInteractive() override {
    if (at_start) at_start();
    recorded.RunInteractive();
  }

  testing_support::FakeCommandRunner recorded;
  std::function<void()> at_start;
};

struct MenuMachine {
  pc::VirtualClock clock;
  testing_support::RecordingDisplay display;
  WatchedKeys keys;
  pc::VirtualFileSystem files;
  WatchedCommands commands;
  pc::EmulatedPc pc{clock, display, keys, files, commands};
  Console console{pc};
  window::WindowStack windows{pc.video, console};
  MenuSelector menus{windows, console};

  void Type(std::initializer_list<uint16_t> keys_in_order) {
    for (const uint16_t key : keys_in_order) keys.script.Add(key);
  }
};

inline constexpr uint16_t Extended(uint8_t scan_code) {
  return pc::KeyWord(scan_code, 0);
}
inline constexpr uint16_t Character(char character) {
  return pc::KeyWord(0, static_cast<uint8_t>(character));
}
inline constexpr uint16_t kUp = Extended(kScanUp);
inline constexpr uint16_t kDown = Extended(kScanDown);
inline constexpr uint16_t kEnterKey = Character('\r');
inline constexpr uint16_t kEscKey = Character('\x1b');

inline constexpr uint8_t kWindowAttr = 0x3F;     // bright white on cyan
inline constexpr uint8_t kHighlightAttr = 0x5F;  // bright white on magenta

// The item whose row carries the highlight in a menu window at (top, left) of `width`
// columns, or 0 when no row of its `count` items does.
inline int HighlightedItem(const pc::VideoAdapter& video, int top, int left, int width, int count) {
  for (int item = 1; item <= count; ++item) {
    bool lit = video.AttrAt(top + item, left) == kWindowAttr;
    for (int column = left + 1; column <= left + width - 2; ++column)
      lit = lit && video.AttrAt(top + item, column) == kHighlightAttr;
    if (lit) return item;
  }
  return 0;
}

}  // namespace shell::menu_testing
