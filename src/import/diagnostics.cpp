#include "import/diagnostics.h"

#include <functional>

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
  if (known_.insert(std::hash<std::string>{}(key)).second) Count(path, message);
}

void Diagnostics::WarnOnce(std::string_view path, std::string_view message) {
  Count(path, message);
}

void Diagnostics::Count(std::string_view path, std::string_view message) {
  Warning warning{std::string(path), std::string(message)};
  const auto [kind, added] = kinds_.try_emplace(KindOf(warning), totals_.size());
  if (added) totals_.push_back(0);
  if (++totals_[kind->second] <= shown_of_a_kind_)
    kept_.push_back({std::move(warning), kind->second});
}

std::vector<Warning> Diagnostics::Shown() const {
  std::vector<size_t> shown(totals_.size(), 0);
  std::vector<Warning> out;
  for (const Kept& kept : kept_) {
    out.push_back(kept.warning);
    const size_t count = ++shown[kept.kind];
    const size_t total = totals_[kept.kind];
    if (count == shown_of_a_kind_ && total > count)
      out.push_back({PatternOf(kept.warning.path),
                     "and " + std::to_string(total - count) + " more warnings like the one above"});
  }
  return out;
}

}  // namespace import_resume
