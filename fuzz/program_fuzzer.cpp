// Runs the whole program on arbitrary resume files and an arbitrary stream of keys: every run
// must end with Exit Program, a run-time error report or the end of the keys, never with a crash
// or an access outside the emulated PC's memory and tables.
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/keyboard.h"
#include "pc/run_time_error.h"
#include "shell/career_reader.h"
#include "support/test_machine.h"

namespace {

constexpr std::array<std::string_view, 10> kFileNames = {
    "resume$.cfg", "resume$.per", "resume$.ref", "resume$.edu", "resume$.wk1",
    "resume$.wk2", "resume$.wk3", "resume$.wk4", "RESUME$.OBJ", "asc$.dat"};

// Keys worth pressing: the ones the program acts on, plus any ordinary character.
uint16_t KeyFor(uint8_t byte) {
  constexpr std::array<uint8_t, 12> kScanCodes = {
      pc::kScanF10, pc::kScanHome, pc::kScanUp,   pc::kScanPgUp,  pc::kScanLeft, pc::kScanRight,
      pc::kScanEnd, pc::kScanDown, pc::kScanPgDn, 45 /* Alt+X */, pc::kScanF1,   pc::kScanF11};
  if (byte < kScanCodes.size()) return pc::KeyWord(kScanCodes[byte], 0);
  if (byte < 16) return pc::KeyWord(0, 13);
  return pc::KeyWord(0, byte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testing_support::TestMachine machine;
  // The input is the key stream, then the files in turn, separated by 0xFF bytes. The settings
  // file is always valid so that runs get past start-up.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t separator = input.find('\xFF');
  std::string_view keys = input.substr(0, separator);
  for (uint8_t byte : keys) machine.keys.Add(KeyFor(byte));
  machine.files.Create(kFileNames[0], "0\r\n0\r\n7\r\n0\r\n");
  for (size_t index = 1; index < kFileNames.size() && separator != std::string_view::npos;
       ++index) {
    input.remove_prefix(separator + 1);
    separator = input.find('\xFF');
    machine.files.Create(kFileNames[index], input.substr(0, separator));
  }
  try {
    shell::CareerReader reader(machine.pc);
    reader.Run();
  } catch (const pc::RunTimeError&) {
  } catch (const testing_support::KeysExhausted&) {
  }
  return 0;
}
