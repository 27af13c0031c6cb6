#include "check/file_findings.h"

#include <algorithm>

#include "pc/code_page_437.h"
#include "pc/message_text.h"

namespace check {

void FileFindings::At(const pc::DataFile& file, size_t offset, Severity kind, std::string message) {
  At(file.PlaceOf(offset), kind, std::move(message));
}

void FileFindings::At(pc::TextPlace place, Severity kind, std::string message) {
  findings_.push_back({file_name_, place.Line, place.Column, kind, std::move(message)});
}

void FileFindings::Whole(Severity kind, std::string message) {
  findings_.push_back({file_name_, 0, 0, kind, std::move(message)});
}

bool FileFindings::HasError() const {
  return std::any_of(findings_.begin(), findings_.end(),
                     [](const Finding& f) { return f.Kind == Severity::Error; });
}

void FileFindings::MoveInto(Findings& out) {
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
  });
  for (Finding& finding : findings_) out.push_back(std::move(finding));
  findings_.clear();
}

// Text that holds a double quote is put in single quotes, so the quote stays readable.
std::string Quoted(std::string_view cp437, size_t keep) {
  const std::string mark = cp437.find('"') == std::string_view::npos ? "\"" : "'";
  if (cp437.size() <= keep) return mark + pc::Cp437AsUtf8(cp437) + mark;
  return mark + "..." + pc::Cp437AsUtf8(cp437.substr(cp437.size() - keep)) + mark;
}

std::string GlyphOf(uint8_t byte) {
  return "\"" + pc::Cp437AsUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1)) + "\"";
}

std::string ViewerEnds(int16_t error, resume::ResumePart part) {
  return " (Error " + std::to_string(error) + " when \"" +
         std::string(resume::NameOf(part).MenuItem) + "\" is chosen)";
}

std::string ViewerEndsAtStartUp(int16_t error, bool after_backdrop) {
  return " (Error " + std::to_string(error) + " at start-up, " +
         (after_backdrop ? "after the backdrop is drawn)" : "before anything is drawn)");
}

std::string Counted(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

void ReportSubstitutions(const pc::DataFile& file, const std::vector<resume::Substitution>& all,
                         FileFindings& out) {
  for (const resume::Substitution& substitution : all) {
    std::string character;
    pc::AppendUtf8(character, substitution.CodePoint);
    std::string message =
        "\"" + character + "\" (" + pc::CodePointName(substitution.CodePoint) + ")";
    if (substitution.Kind == resume::SubstitutionKind::QuestionMark) {
      message += " has no form in code page 437 and shows as \"?\"";
    } else if (substitution.Replacement.empty()) {
      message += " is not shown";
    } else {
      message += " shows as " + Quoted(substitution.Replacement);
    }
    out.At(file, substitution.OutputIndex, Severity::Warning, std::move(message));
  }
}

}  // namespace check
