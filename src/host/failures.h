// Why a tool did nothing, by kind, so a caller can tell a file it could not read from one it
// could not write, and both from a refusal to touch what is not the tool's own. Each line of a
// failure becomes one error line.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

class ToolFailure : public std::runtime_error {
 public:
  explicit ToolFailure(const std::string& line) : ToolFailure(std::vector<std::string>{line}) {}
  explicit ToolFailure(std::vector<std::string> lines)
      : std::runtime_error(lines.front()), lines_(std::move(lines)) {}
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// An input (a resume, the web program's files, a directory to look into) could not be read.
class ReadFailure : public ToolFailure {
 public:
  using ToolFailure::ToolFailure;
};

// An output could not be written or put in place.
class WriteFailure : public ToolFailure {
 public:
  using ToolFailure::ToolFailure;
};

// What the tool was asked to do would lose or expose something that is not its own: an entry
// in the way, a link out of the resume, a resume with errors.
class Refusal : public ToolFailure {
 public:
  using ToolFailure::ToolFailure;
};

// The system's words for an errno value, as the tools put them after a path.
std::string SystemError(int error);

}  // namespace host
