// A fresh emulated PC for a test, in one line: virtual clock, recorded frames, scripted keys,
// an in-memory directory and a command runner that records what it was asked to run.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/emulated_pc.h"

namespace testing_support {

// Thrown when a test's program asks for a key after the script has run out, so no test hangs.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out") {}
};

// Delivers one scripted key per wait; keys given as type-ahead are in the buffer at once.
class ScriptedKeySource final : public pc::KeySource {
 public:
  void Add(uint16_t key) { script_.push_back(key); }
  void AddCharacter(char c) { Add(pc::KeyWord(0, static_cast<uint8_t>(c))); }
  void AddExtended(uint8_t scan_code) { Add(pc::KeyWord(scan_code, 0)); }
  void AddText(std::string_view text) {
    for (const char c : text) AddCharacter(c);
  }
  int Waits() const { return waits_; }
  int Polls() const { return polls_; }
  bool Exhausted() const { return script_.empty(); }

  void PollKeys(pc::KeyboardBuffer&) override { ++polls_; }
  void WaitForKeys(pc::KeyboardBuffer& buffer) override {
    ++waits_;
    if (script_.empty()) throw KeysExhausted();
    buffer.Push(script_.front());
    script_.pop_front();
  }

 private:
  std::deque<uint16_t> script_;
  int waits_ = 0;
  int polls_ = 0;
};

// Keeps a copy of every frame presented, with the emulated time it was presented at.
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

class FakeCommandRunner final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view command_line, pc::CommandOutput& output) override {
    commands_.emplace_back(command_line);
    if (!output_to_write_.empty()) output.Write(output_to_write_);
  }
  void RunInteractive() override { ++interactive_runs_; }

  void WillWrite(std::string_view output) { output_to_write_ = output; }
  const std::vector<std::string>& Commands() const { return commands_; }
  int InteractiveRuns() const { return interactive_runs_; }

 private:
  std::vector<std::string> commands_;
  std::string output_to_write_;
  int interactive_runs_ = 0;
};

struct TestMachine {
  pc::VirtualClock clock;
  RecordingDisplay display;
  ScriptedKeySource keys;
  pc::VirtualFileSystem files;
  FakeCommandRunner commands;
  pc::EmulatedPc pc{clock, display, keys, files, commands};
};

}  // namespace testing_support
