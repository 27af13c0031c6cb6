// A fresh program for a test, in one line: the emulated PC with a virtual clock, recorded frames,
// scripted keys that can picture the screen at every key wait, an in-memory directory and a
// command runner that records what it was asked to run, plus the console and the window stack
// that every subsystem draws through.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "pc/emulated_pc.h"
#include "support/screen_picture.h"
#include "support/virtual_file_system.h"
#include "window/window.h"

namespace testing_support {

// Thrown when a test's program asks for a key after the script has run out, so no test hangs.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out") {}
};

inline constexpr uint16_t Extended(uint8_t scan_code) {
  return pc::KeyWord(scan_code, 0);
}
inline constexpr uint16_t Character(char character) {
  return pc::KeyWord(0, static_cast<uint8_t>(character));
}

// Delivers one scripted key per wait; keys given as type-ahead are in the buffer at once.
// Once watching the screen it takes a snapshot at every wait, the screen as the user sees it
// while the program waits, and a test may look at (or scribble on) the machine just before each
// key is taken.
class ScriptedKeySource final : public pc::KeySource {
 public:
  struct Snapshot {
    std::string text;
    std::string attributes;  // by the legend given to Watch; empty without one
    int row;                 // of the cursor, 1-based
    int column;
    bool cursor_visible;
    int beeps;  // rung so far
  };

  void Add(uint16_t key) { script_.push_back(pc::InputEvent::Key(key)); }
  // A click or tap (or a wheel step) at a cell, row and column from 1.
  void AddPointer(pc::PointerAction action, int row, int column) {
    script_.push_back(
        pc::InputEvent::Pointer({action, static_cast<uint8_t>(row), static_cast<uint8_t>(column)}));
  }
  void AddCharacter(char c) { Add(Character(c)); }
  void AddExtended(uint8_t scan_code, int times = 1) {
    for (int i = 0; i < times; ++i) Add(Extended(scan_code));
  }
  void AddText(std::string_view text) {
    for (const char c : text) AddCharacter(c);
  }

  void Watch(const pc::VideoAdapter& video, std::map<uint8_t, char> legend = {}) {
    // Only a watching source needs the picture code, so the whole-program fuzzer links without it.
    take_snapshot_ = [&video, legend = std::move(legend)] {
      const pc::CursorState cursor = video.Cursor();
      return Snapshot{
          ScreenText(video), legend.empty() ? std::string() : AttributePicture(video, legend),
          cursor.row + 1,    cursor.column + 1,
          cursor.visible,    video.TotalBeeps()};
    };
  }
  const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
  void ForgetSnapshots() { snapshots_.clear(); }

  int Waits() const { return waits_; }
  int Polls() const { return polls_; }
  bool Exhausted() const { return script_.empty(); }

  void PollKeys(pc::KeyboardBuffer&) override { ++polls_; }
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    ++waits_;
    if (take_snapshot_) snapshots_.push_back(take_snapshot_());
    if (script_.empty()) throw KeysExhausted();
    if (before_each_key) before_each_key();
    buffer.Push(script_.front());
    script_.pop_front();
  }

  // Runs at every wait that has a key to give, after the snapshot and before the key.
  std::function<void()> before_each_key;

 private:
  std::deque<pc::InputEvent> script_;
  std::function<Snapshot()> take_snapshot_;
  std::vector<Snapshot> snapshots_;
  int waits_ = 0;
  int polls_ = 0;
};

// Keeps a copy of every frame presented, with its cursor and the beeps it carried.
class RecordingDisplay final : public pc::Display {
 public:
  struct Frame {
    std::vector<uint8_t> cells;
    pc::CursorState cursor;
    int16_t beeps;
  };
  void Present(const pc::ScreenFrame& frame) override {
    frames_.push_back(
        {std::vector<uint8_t>(frame.cells.begin(), frame.cells.end()), frame.cursor, frame.beeps});
  }
  const std::vector<Frame>& Frames() const { return frames_; }
  void Forget() { frames_.clear(); }

 private:
  std::vector<Frame> frames_;
};

// Keeps what the program told of each wait, as the page's words would say it.
class RecordingNarrator final : public pc::Narrator {
 public:
  struct Told {
    pc::Wait wait;
    std::string caption;
    std::vector<std::string> lines;
    int place;
    int count;
    std::string words;  // what the page says at this wait; empty when nothing new
  };
  void Tell(const pc::WaitNarration& narration) override {
    told_.push_back({narration.wait, std::string(narration.caption),
                     std::vector<std::string>(narration.lines.begin(), narration.lines.end()),
                     narration.place, narration.count, std::string(words_.Next(narration))});
  }
  const std::vector<Told>& AllTold() const { return told_; }
  // The words said, leaving out the waits that had nothing new to say.
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const Told& told : told_)
      if (!told.words.empty()) said.push_back(told.words);
    return said;
  }
  void Forget() { told_.clear(); }

 private:
  pc::NarrationWords words_;
  std::vector<Told> told_;
};

class FakeCommandRunner final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override {
    if (at_start) at_start();
    commands_.emplace_back(command_line);
    if (!output_to_write_.empty()) output.Write(output_to_write_);
  }
  void RunInteractive() override {
    if (at_start) at_start();
    ++interactive_runs_;
  }

  void WillWrite(std::string_view output) { output_to_write_ = output; }
  const std::vector<std::string>& Commands() const { return commands_; }
  int InteractiveRuns() const { return interactive_runs_; }

  // Runs as each command or interactive interpreter starts: the screen it was handed is current.
  std::function<void()> at_start;

 private:
  std::vector<std::string> commands_;
  std::string output_to_write_;
  int interactive_runs_ = 0;
};

struct TestMachine {
  pc::InstantClock clock;
  RecordingDisplay display;
  ScriptedKeySource keys;
  testing_support::VirtualFileSystem files;
  FakeCommandRunner commands;
  RecordingNarrator narrator;
  pc::EmulatedPc pc{clock, display, keys, files, commands, narrator};
  console::Console console{pc};
  window::WindowStack windows{pc.video, console};

  void Type(std::initializer_list<uint16_t> keys_in_order) {
    for (const uint16_t key : keys_in_order) keys.Add(key);
  }
  // Snapshots of the screen at every key wait from now on, attributes pictured by `legend`.
  void WatchScreen(std::map<uint8_t, char> legend = {}) { keys.Watch(pc.video, std::move(legend)); }
};

}  // namespace testing_support
