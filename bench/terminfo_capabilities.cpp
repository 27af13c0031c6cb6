// The lengths of the terminal's sequences that the least is counted in, from the terminfo entry
// as the program itself reads it.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "least_output.h"
#include "terminal/terminal_capabilities.h"

namespace bench {

namespace {

constexpr int64_t kAbsent = kAbsentCapability;
// Parameters beyond these (cursor positions past a 255 x 511 screen, counts past 1023) are
// taken as absent; no measured screen comes near them.
constexpr int kRowsKept = 256;
constexpr int kColumnsKept = 512;
constexpr int kCountsKept = 1024;

// Every length is worked out here, once: tiparm formats into one static buffer, so calling it
// from the measuring threads later would race.
std::function<int64_t(int)> Table(const std::string& format, bool glyph_first) {
  if (format.empty()) return {};
  auto lengths = std::make_shared<std::vector<int64_t>>(kCountsKept);
  for (int n = 0; n < kCountsKept; ++n) {
    (*lengths)[n] = static_cast<int64_t>((glyph_first ? terminal::ExpandCapability(format, 'x', n)
                                                      : terminal::ExpandCapability(format, n))
                                             .size());
  }
  return [lengths](int n) { return n >= 0 && n < kCountsKept ? (*lengths)[n] : kAbsent; };
}

}  // namespace

// The entry is read by the program's own terminfo reader, so the least is worked out from the
// very strings the program would send (padding taken out).
SequenceLengths SequenceLengths::FromTerminfo(std::string_view terminal_type) {
  const std::string type(terminal_type);
  terminal::TerminalCapabilities entry;
  if (!terminal::LoadCapabilities(type.c_str(), entry))
    throw std::runtime_error("unknown terminal type " + type);
  return Of(entry);
}

SequenceLengths SequenceLengths::Of(const terminal::TerminalCapabilities& entry) {
  const auto length_of = [](const std::string& capability) {
    return capability.empty() ? kAbsent : static_cast<int64_t>(capability.size());
  };
  SequenceLengths caps;
  if (!entry.cup.empty()) {
    auto lengths = std::make_shared<std::vector<int64_t>>(kRowsKept * kColumnsKept);
    for (int row = 0; row < kRowsKept; ++row) {
      for (int column = 0; column < kColumnsKept; ++column) {
        (*lengths)[row * kColumnsKept + column] =
            static_cast<int64_t>(terminal::ExpandCapability(entry.cup, row, column).size());
      }
    }
    caps.cup = [lengths](int row, int column) {
      if (row < 0 || row >= kRowsKept || column < 0 || column >= kColumnsKept) return kAbsent;
      return (*lengths)[row * kColumnsKept + column];
    };
  }
  caps.hpa = Table(entry.hpa, false);
  caps.vpa = Table(entry.vpa, false);
  caps.cuf = Table(entry.cuf, false);
  caps.cub = Table(entry.cub, false);
  caps.cuu = Table(entry.cuu, false);
  caps.cud = Table(entry.cud, false);
  caps.ech = Table(entry.ech, false);
  caps.rep = Table(entry.rep, true);
  caps.home = length_of(entry.home);
  caps.cuf1 = length_of(entry.cuf1);
  caps.cub1 = length_of(entry.cub1);
  caps.cuu1 = length_of(entry.cuu1);
  caps.cud1 = length_of(entry.cud1);
  caps.cr = length_of(entry.cr);
  caps.clear = length_of(entry.clear);
  caps.el = length_of(entry.el);
  caps.bce = entry.erases_in_background;
  return caps;
}

}  // namespace bench
