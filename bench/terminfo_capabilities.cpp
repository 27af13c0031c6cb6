// The only file of the benchmark that includes the terminal database's headers, whose macros
// (columns, lines, ...) would clash with ordinary names elsewhere.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "least_output.h"

// Last: term.h defines every capability name as a macro.
#include <curses.h>
#include <term.h>

namespace bench {

namespace {

constexpr int64_t kAbsent = kAbsentCapability;
// Parameters beyond these (cursor positions past a 255 x 511 screen, counts past 1023) are
// taken as absent; no measured screen comes near them.
constexpr int kRowsKept = 256;
constexpr int kColumnsKept = 512;
constexpr int kCountsKept = 1024;

int64_t LengthOf(const char* out) {
  return out == nullptr ? kAbsent : static_cast<int64_t>(std::string_view(out).size());
}

// Every length is worked out here, once: tiparm formats into one static buffer, so calling it
// from the measuring threads later would race.
std::function<int64_t(int)> Table(const char* format, bool glyph_first) {
  if (format == nullptr) return {};
  auto lengths = std::make_shared<std::vector<int64_t>>(kCountsKept);
  for (int n = 0; n < kCountsKept; ++n)
    (*lengths)[n] = LengthOf(glyph_first ? tiparm(format, 'x', n) : tiparm(format, n));
  return [lengths](int n) { return n >= 0 && n < kCountsKept ? (*lengths)[n] : kAbsent; };
}

}  // namespace

TerminalCapabilities TerminalCapabilities::FromTerminfo(std::string_view terminal_type) {
  int status = 0;
  const std::string type(terminal_type);
  if (setupterm(type.c_str(), -1, &status) != OK)
    throw std::runtime_error("no terminfo entry for " + type);
  const auto string_of = [](const char* name) -> const char* {
    const char* value = tigetstr(name);
    const char* const not_a_string = reinterpret_cast<const char*>(-1);  // NOLINT
    return value == nullptr || value == not_a_string ? nullptr : value;
  };
  const auto length_of = [&](const char* name) { return LengthOf(string_of(name)); };
  TerminalCapabilities caps;
  if (const char* cup = string_of("cup")) {
    auto lengths = std::make_shared<std::vector<int64_t>>(kRowsKept * kColumnsKept);
    for (int row = 0; row < kRowsKept; ++row) {
      for (int column = 0; column < kColumnsKept; ++column)
        (*lengths)[row * kColumnsKept + column] = LengthOf(tiparm(cup, row, column));
    }
    caps.cup = [lengths](int row, int column) {
      if (row < 0 || row >= kRowsKept || column < 0 || column >= kColumnsKept) return kAbsent;
      return (*lengths)[row * kColumnsKept + column];
    };
  }
  caps.hpa = Table(string_of("hpa"), false);
  caps.vpa = Table(string_of("vpa"), false);
  caps.cuf = Table(string_of("cuf"), false);
  caps.cub = Table(string_of("cub"), false);
  caps.cuu = Table(string_of("cuu"), false);
  caps.cud = Table(string_of("cud"), false);
  caps.ech = Table(string_of("ech"), false);
  caps.rep = Table(string_of("rep"), true);
  caps.home = length_of("home");
  caps.cuf1 = length_of("cuf1");
  caps.cub1 = length_of("cub1");
  caps.cuu1 = length_of("cuu1");
  caps.cud1 = length_of("cud1");
  caps.cr = length_of("cr");
  caps.clear = length_of("clear");
  caps.el = length_of("el");
  caps.bce = tigetflag("bce") > 0;
  del_curterm(cur_term);
  cur_term = nullptr;
  return caps;
}

}  // namespace bench
