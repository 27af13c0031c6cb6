#include "import/diagnostics.h"

#include <unordered_map>

namespace import_resume {
namespace {

// A warning's kind: its path with the entries' indices left out, and its message without the
// quoted text and the numbers that tell one entry from another.
std::string KindOf(const Warning& warning) {
  std::string kind;
  bool in_index = false;
  for (const char c : warning.path) {
    if (in_index && c != ']') continue;
    kind.push_back(c);
    in_index = c == '[';
  }
  kind.push_back('\n');
  char quote = 0;
  for (const char c : warning.message) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"') {
      quote = c;
    } else if (c < '0' || c > '9') {
      kind.push_back(c);
    }
  }
  return kind;
}

// The path of a kind as the counting line names it: "work[*].highlights[*]".
std::string PatternOf(std::string_view path) {
  std::string pattern;
  bool in_index = false;
  for (const char c : path) {
    if (in_index && c != ']') continue;
    pattern.push_back(c);
    if (c == '[') pattern.push_back('*');
    in_index = c == '[';
  }
  return pattern;
}

}  // namespace

void Diagnostics::Warn(std::string_view path, std::string_view message) {
  std::string key(path);
  key.push_back('\0');
  key.append(message);
  if (known_.insert(std::move(key)).second)
    warnings_.push_back({std::string(path), std::string(message)});
}

std::vector<Warning> ShownWarnings(const std::vector<Warning>& warnings, size_t shown_of_a_kind) {
  std::vector<std::string> kinds;
  kinds.reserve(warnings.size());
  std::unordered_map<std::string_view, size_t> totals;
  for (const Warning& warning : warnings) kinds.push_back(KindOf(warning));
  for (const std::string& kind : kinds) ++totals[kind];
  std::unordered_map<std::string_view, size_t> shown;
  std::vector<Warning> out;
  for (size_t i = 0; i < warnings.size(); ++i) {
    const size_t count = ++shown[kinds[i]];
    if (count > shown_of_a_kind) continue;
    out.push_back(warnings[i]);
    const size_t total = totals[kinds[i]];
    if (count == shown_of_a_kind && total > count)
      out.push_back({PatternOf(warnings[i].path),
                     "and " + std::to_string(total - count) + " more warnings like the one above"});
  }
  return out;
}

}  // namespace import_resume
