// What a command writes, shown on the console at its cursor as it arrives: UTF-8 text turned
// into the PC character set, with line feed, carriage return and tab as on a terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "pc/command_runner.h"

namespace console {

class ConsoleCommandOutput final : public pc::CommandOutput {
 public:
  explicit ConsoleCommandOutput(Console& console) : console_(console) {}

  // A character split between two writes is completed by the next one.
  void Write(std::string_view bytes) override;

 private:
  void Take(uint8_t byte);
  void Show(char32_t code_point);

  Console& console_;
  // The beginning of a character still to be completed; the longest is three of four bytes.
  std::array<uint8_t, 4> pending_{};
  size_t pending_length_ = 0;
};

}  // namespace console
