/*
 * Scans the document for literal headings, prefixes and fences to extract the login shell and the
 * sshd_config block, then adapts copies of that block. ReadServingRecipe comes first, AsServedHere
 * puts in the local names, and WithForceCommandChanged can alter the result. Text that is expected
 * but absent raises std::runtime_error, so a reworded document stops the caller.
 */
#include "e2e/serving_recipe.h"

#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

constexpr std::string_view kForceCommand = "ForceCommand ";

std::vector<std::string> Lines(const std::filesystem::path& document) {
  std::ifstream file(document);
  if (!file) throw std::runtime_error("cannot read " + document.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

size_t HeadingStartingWith(const std::vector<std::string>& lines, std::string_view start) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  throw std::runtime_error("docs/serving.md has no heading \"" + std::string(start) + "\"");
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Replaces the whole word `from` in `line` by `to`; false when it is not there.
bool ReplaceWord(std::string& line, std::string_view from, std::string_view to) {
  // Only spaces and the line's ends bound a word, so "career-reader" is not matched inside
  // "career-reader2". A rejected match moves the search on by one character.
  for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + 1)) {
    const size_t end = at + from.size();
    const bool starts = at == 0 || line[at - 1] == ' ';
    const bool ends = end == line.size() || line[end] == ' ';
    if (starts && ends) {
      line.replace(at, from.size(), to);
      return true;
    }
  }
  return false;
}

// Keeps spaces and shell characters literal when the login shell parses the ForceCommand. The word
// must hold no single quote, which would end the quoting.
std::string ShellQuoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

}  // namespace

ServingRecipe ReadServingRecipe(const std::filesystem::path& document) {
  const std::vector<std::string> lines = Lines(document);
  ServingRecipe recipe;
  const size_t account = HeadingStartingWith(lines, "## 3.");
  for (size_t i = account; i < lines.size() && recipe.login_shell.empty(); ++i) {
    const std::string& line = lines[i];
    const size_t shell = line.find("--shell ");
    if (line.starts_with("adduser ") && shell != std::string::npos) {
      // 8 is the length of "--shell ". In "adduser --shell /bin/sh resume" the value starts at 16
      // and the next space is at 23, giving "/bin/sh"; with no later space, substr takes the rest
      // of the line.
      const size_t start = shell + 8;
      recipe.login_shell = line.substr(start, line.find(' ', start) - start);
    }
  }
  if (recipe.login_shell.empty())
    throw std::runtime_error("docs/serving.md's step 3 has no adduser line with --shell");
  size_t at = HeadingStartingWith(lines, "## 4.");
  while (at < lines.size() && lines[at] != "```") ++at;
  // Steps past the opening fence, which must be exactly three backticks. A missing or unclosed
  // fence leaves `at` at or beyond the end, which the check below catches.
  for (++at; at < lines.size() && lines[at] != "```"; ++at)
    recipe.sshd_configuration.push_back(lines[at]);
  if (at >= lines.size())
    throw std::runtime_error("docs/serving.md's step 4 has no whole sshd_config block");
  return recipe;
}

std::vector<std::string> AsServedHere(const ServingRecipe& recipe, const ServedHere& here) {
  std::vector<std::string> configuration = recipe.sshd_configuration;
  bool matched = false;
  bool forced = false;
  for (std::string& line : configuration) {
    const std::string words = Trimmed(line);
    if (words == "Match User resume") {
      line = "Match User " + here.account;
      matched = true;
    } else if (words.starts_with(kForceCommand)) {
      // Both replacements must succeed, and a later ForceCommand line overwrites the result of an
      // earlier one.
      forced = ReplaceWord(line, "career-reader", ShellQuoted(here.program)) &&
               ReplaceWord(line, "/srv/resume", ShellQuoted(here.resume_directory));
    }
  }
  if (!matched) throw std::runtime_error("docs/serving.md's block has no \"Match User resume\"");
  if (!forced) {
    throw std::runtime_error(
        "docs/serving.md's block has no ForceCommand running career-reader on /srv/resume");
  }
  return configuration;
}

std::vector<std::string> WithForceCommandChanged(std::vector<std::string> configuration,
                                                 std::string_view from, std::string_view to) {
  for (std::string& line : configuration) {
    if (!Trimmed(line).starts_with(kForceCommand)) continue;
    std::string changed = line;
    // A plain substring search, so `from` can carry its own space: removing "exec " leaves single
    // spacing. Only the first ForceCommand line is tried.
    const size_t at = changed.find(from);
    if (at == std::string::npos) break;
    line = changed.replace(at, from.size(), to);
    return configuration;
  }
  throw std::runtime_error("the recipe's ForceCommand has no \"" + std::string(from) + "\"");
}

}  // namespace e2e
