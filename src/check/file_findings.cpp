/*
 * Collects the findings about one file, limits how many of a series are listed, and words the
 * messages. A finding goes into findings_ with its place, while those past a series' limit are
 * only counted in tallies_. MoveInto turns each such count into a closing line, sorts everything
 * by place and hands it over, leaving the object empty. The two reporters at the end feed this
 * from a file's bytes and from the character substitutions made in it.
 */
#include "check/file_findings.h"

#include <algorithm>

#include "pc/code_page_437.h"
#include "pc/message_text.h"
#include "pc/utf8.h"

namespace check {
namespace {

// Messages are kept as UTF-8; main turns them into ASCII for a terminal that reads nothing else.
constexpr pc::MessageCharset kUtf8 = pc::MessageCharset::kUtf8;

}  // namespace

void FileFindings::At(const pc::DataFile& file, size_t offset, Severity kind, std::string message) {
  At(file.PlaceOf(offset), kind, std::move(message));
}

void FileFindings::At(pc::TextPlace place, Severity kind, std::string message) {
  findings_.push_back({file_name_, place.line, place.column, kind, std::move(message)});
}

void FileFindings::Whole(Severity kind, std::string message) {
  findings_.push_back({file_name_, 0, 0, kind, std::move(message)});
}

// Sees only what is in findings_, so ask before MoveInto, which empties it.
bool FileFindings::HasError() const {
  return std::any_of(findings_.begin(), findings_.end(),
                     [](const Finding& f) { return f.kind == Severity::kError; });
}

// True means the finding still fits and has used up one of the series' places; false means it has
// been counted here and needs no message.
bool FileFindings::Lists(Series series, pc::TextPlace place, Severity kind) {
  Tally& tally = tallies_[static_cast<size_t>(series)];
  if (tally.listed < kListedOfOneKind) {
    ++tally.listed;
    tally.last_listed = place;
    return true;
  }
  AddUnlisted(series, kind, 1, place, place);
  return false;
}

void FileFindings::AddUnlisted(Series series, Severity kind, int count, pc::TextPlace first,
                               pc::TextPlace last) {
  // An empty batch has no places to give; going on would overwrite the last place and the
  // severity.
  if (count == 0) return;
  Tally& tally = tallies_[static_cast<size_t>(series)];
  // Tested before the count grows, so the first batch alone sets the start of the range. The end
  // is overwritten by each batch, so batches have to come in file order for the range to read
  // correctly.
  if (tally.unlisted == 0) tally.first_unlisted = first;
  tally.unlisted += count;
  tally.last_unlisted = last;
  tally.kind = kind;
}

namespace {

std::string PlaceWords(pc::TextPlace place) {
  return "line " + std::to_string(place.line) + " column " + std::to_string(place.column);
}

}  // namespace

void FileFindings::MoveInto(Findings& out) {
  for (const Tally& tally : tallies_) {
    if (tally.unlisted == 0) continue;
    std::string message = "and " + std::to_string(tally.unlisted) + " more like this";
    if (tally.first_unlisted.line == 0) {
      // About the file as a whole: no place to give.
    } else if (tally.unlisted == 1) {
      message += ", at " + PlaceWords(tally.first_unlisted);
    } else {
      message +=
          ", from " + PlaceWords(tally.first_unlisted) + " to " + PlaceWords(tally.last_unlisted);
    }
    findings_.push_back({file_name_, tally.last_listed.line, tally.last_listed.column, tally.kind,
                         std::move(message), tally.unlisted});
  }
  tallies_ = {};
  // The sort must be stable: a closing line shares its place with the last listed finding and
  // stays after it only because it was added later.
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  for (Finding& finding : findings_) out.push_back(std::move(finding));
  findings_.clear();
}

// Text that holds a double quote is put in single quotes, so the quote stays readable.
std::string Quoted(std::string_view cp437, size_t keep) {
  // Long text keeps its end: with a keep of 4, "abcdefg" becomes "...defg". The cut is made before
  // the conversion, where a character is one byte, so it cannot split one.
  if (cp437.size() <= keep) return pc::QuotedForMessage(pc::Cp437AsUtf8(cp437), kUtf8);
  return pc::QuotedForMessage("..." + pc::Cp437AsUtf8(cp437.substr(cp437.size() - keep)), kUtf8);
}

std::string GlyphOf(uint8_t byte) {
  return pc::QuotedForMessage(
      pc::Cp437AsUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1)), kUtf8);
}

// Starts with a space, so it can be appended directly to a message.
std::string ViewerEnds(int16_t error, resume::ResumePart part) {
  return " (Error " + std::to_string(error) + " when \"" +
         std::string(resume::NameOf(part).menu_item) + "\" is chosen)";
}

std::string ViewerEndsAtStartUp(int16_t error, bool after_backdrop) {
  return " (Error " + std::to_string(error) + " at start-up, " +
         (after_backdrop ? "after the backdrop is drawn)" : "before anything is drawn)");
}

// Adds a plain "s" for any count but 1, zero included, so it suits only nouns with a regular
// plural.
std::string Counted(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// An editor that saves a typed "ü" as UTF-8 into a code page 437 file leaves a file that is no
// longer valid UTF-8, so it is read byte for byte and the "ü" shows as two other characters.
void ReportMixedEncoding(const pc::DataFile& file, FileFindings& out) {
  const std::string_view data = file.Data();
  // A file that is UTF-8 throughout is not mixed. The use of first_invalid below relies on this
  // return: if characters decode and yet the file is not UTF-8, some other byte must have failed.
  if (resume::IsUtf8WithHighBytes(data)) return;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  size_t first_invalid = std::string_view::npos;
  size_t first_utf8 = std::string_view::npos;
  pc::Utf8Step first_step{};
  size_t utf8_characters = 0;
  for (size_t at = 0; at < bytes.size();) {
    // ASCII bytes are the same in both encodings and say nothing about which was used.
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    const pc::Utf8Step step = pc::DecodeUtf8(bytes.subspan(at));
    if (step.status == pc::Utf8Status::kCharacter) {
      if (utf8_characters++ == 0) {
        first_utf8 = at;
        first_step = step;
      }
      at += step.length;
    } else {
      if (first_invalid == std::string_view::npos) first_invalid = at;
      // A malformed sequence is stepped over and the search goes on; any other failure skips the
      // remaining bytes and ends the loop.
      at += step.status == pc::Utf8Status::kMalformed ? step.length : bytes.size() - at;
    }
  }
  // With no UTF-8 character found, the high bytes, if there are any, fit a plain code page 437
  // file.
  if (utf8_characters == 0) return;
  std::string character;
  pc::AppendUtf8(character, first_step.code_point);
  const pc::TextPlace invalid = file.PlaceOf(first_invalid);
  std::string message = "this file mixes encodings: " + pc::QuotedForMessage(character, kUtf8) +
                        " here looks like UTF-8";
  if (utf8_characters > 1) message += ", as do " + Counted(utf8_characters - 1, "more character");
  // The same bytes are shown both ways: C3 BC decodes as "ü" above and appears here as the two
  // code page 437 characters "├╝".
  message += ", but line " + std::to_string(invalid.line) + " column " +
             std::to_string(invalid.column) +
             " is not UTF-8, so the file is read as code page 437 and this shows as " +
             Quoted(data.substr(first_utf8, first_step.length)) + "; save the whole file as UTF-8";
  out.At(file, first_utf8, Severity::kWarning, std::move(message));
}

void ReportSubstitutions(const pc::DataFile& file, const SubstitutionTally& all,
                         FileFindings& out) {
  for (const resume::Substitution& substitution : all.Listed()) {
    // The message is built in a callback, so the wording can be left undone for a finding that is
    // only counted.
    out.Add(Series::kCharacterForm, file.PlaceOf(substitution.output_index), Severity::kWarning,
            [&] {
              std::string character;
              pc::AppendUtf8(character, substitution.code_point);
              std::string message = pc::QuotedForMessage(character, kUtf8) + " (" +
                                    pc::CodePointName(substitution.code_point) + ")";
              if (substitution.kind == resume::SubstitutionKind::kQuestionMark) {
                message += " has no form in code page 437 and shows as \"?\"";
              } else if (substitution.replacement.empty()) {
                message += " is not shown";
              } else {
                message += " shows as " + Quoted(substitution.replacement);
              }
              return message;
            });
  }
  // Added after the listed ones and to the same series, so one closing line covers both these and
  // any that Add had to count.
  all.AddUnlistedTo(out, Series::kCharacterForm, Severity::kWarning, file);
}

}  // namespace check
