// The only file of the benchmark that includes the terminal database's headers, whose macros
// (columns, lines, ...) would clash with ordinary names elsewhere.
#include <stdexcept>
#include <string>
#include <string_view>

#include "least_output.h"

// Last: term.h defines every capability name as a macro.
#include <curses.h>
#include <term.h>

namespace bench {

namespace {
constexpr int64_t kAbsent = kAbsentCapability;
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
  const auto length_of = [&](const char* name) -> int64_t {
    const char* value = string_of(name);
    return value == nullptr ? kAbsent : static_cast<int64_t>(std::string_view(value).size());
  };
  const auto one_parameter = [&](const char* name) -> std::function<int64_t(int)> {
    const char* value = string_of(name);
    if (value == nullptr) return {};
    const std::string format(value);
    return [format](int n) {
      const char* out = tiparm(format.c_str(), n);
      return out == nullptr ? kAbsent : static_cast<int64_t>(std::string_view(out).size());
    };
  };
  TerminalCapabilities caps;
  if (const char* cup = string_of("cup")) {
    const std::string format(cup);
    caps.cup = [format](int row, int column) {
      const char* out = tiparm(format.c_str(), row, column);
      return out == nullptr ? kAbsent : static_cast<int64_t>(std::string_view(out).size());
    };
  }
  caps.hpa = one_parameter("hpa");
  caps.vpa = one_parameter("vpa");
  caps.cuf = one_parameter("cuf");
  caps.cub = one_parameter("cub");
  caps.cuu = one_parameter("cuu");
  caps.cud = one_parameter("cud");
  caps.home = length_of("home");
  caps.cuf1 = length_of("cuf1");
  caps.cub1 = length_of("cub1");
  caps.cuu1 = length_of("cuu1");
  caps.cud1 = length_of("cud1");
  caps.cr = length_of("cr");
  caps.clear = length_of("clear");
  caps.el = length_of("el");
  caps.ech = one_parameter("ech");
  if (const char* rep = string_of("rep")) {
    const std::string format(rep);
    caps.rep = [format](int count) {
      const char* out = tiparm(format.c_str(), 'x', count);
      return out == nullptr ? kAbsent : static_cast<int64_t>(std::string_view(out).size());
    };
  }
  caps.bce = tigetflag("bce") > 0;
  return caps;
}

}  // namespace bench
