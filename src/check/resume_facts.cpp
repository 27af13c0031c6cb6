/*
 * Folds text so that a fact can be found in the whole resume by plain substring search. AddLine
 * adds each line to two strings, one of words and one of digit runs, and Holds folds the fact and
 * searches the words first, then the digits for a telephone number. ReportMissingFacts must run
 * after the last AddLine, or a fact on a later line is reported as missing.
 */
#include "check/resume_facts.h"

#include <cctype>

#include "pc/ascii_glyphs.h"
#include "resume/field_reader.h"

namespace check {
namespace {

// A letter or digit as its ASCII look-alike in lower case, so "Zoë" and "ZOE" are one word; 0
// for anything between words.
char WordCharacter(uint8_t cp437) {
  // Unsigned, because isalnum and tolower are undefined for a negative char.
  const auto ascii = static_cast<unsigned char>(pc::AsciiFallback(cp437).ascii);
  return std::isalnum(ascii) != 0 ? static_cast<char>(std::tolower(ascii)) : 0;
}

// The string must not be empty, as back() is read: callers start it with a space. "J. Doe" added
// to " " gives " j doe ".
void AppendWords(std::string& words, std::string_view cp437) {
  for (const char c : cp437) {
    const char word = WordCharacter(static_cast<uint8_t>(c));
    if (word != 0) {
      words.push_back(word);
    } else if (words.back() != ' ') {
      words.push_back(' ');
    }
  }
  if (words.back() != ' ') words.push_back(' ');
}

// What may stand between the digits of one telephone number: "+1 (555) 010-0199", "555.0100".
bool InsideNumber(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == '/' || c == '+';
}

// Needs a string that starts with a bar. "555-0100 x 12" added to "|" gives "|5550100|12|".
void AppendDigitRuns(std::string& digits, std::string_view cp437) {
  for (const char c : cp437) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      digits.push_back(c);
    } else if (!InsideNumber(c) && digits.back() != '|') {
      digits.push_back('|');
    }
  }
  if (digits.back() != '|') digits.push_back('|');
}

}  // namespace

void WholeResumeText::AddLine(std::string_view cp437) {
  AppendWords(words_, cp437);
  AppendDigitRuns(digits_, cp437);
}

bool WholeResumeText::Holds(const Fact& fact) const {
  // The spaces at both ends make only whole words match: " ann " is not in " joanne ".
  std::string words = " ";
  AppendWords(words, fact.text);
  if (words.size() > 1 && words_.find(words) != std::string::npos) return true;
  if (!fact.telephone) return words.size() == 1;  // nothing to look for
  std::string digits;
  for (const char c : fact.text) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits.push_back(c);
  }
  // A telephone fact without digits is held only if it has no words either.
  if (digits.empty()) return words.size() == 1;
  return digits_.find(digits) != std::string::npos;
}

void ReportMissingFacts(const std::vector<Fact>& facts, const WholeResumeText& text,
                        FileFindings& out) {
  for (const Fact& fact : facts) {
    if (text.Holds(fact)) continue;
    out.Whole(Severity::kWarning,
              "the " + std::string(fact.what) + " " + Quoted(fact.text, resume::kMaxFieldLength) +
                  " (" + fact.file + ":" + std::to_string(fact.place.line) + ":" +
                  std::to_string(fact.place.column) +
                  ") appears nowhere in this text, which the browser shows; make the two agree");
  }
}

}  // namespace check
