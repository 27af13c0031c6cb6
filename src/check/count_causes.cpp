#include "check/count_causes.h"

#include <array>
#include <map>

namespace check {
namespace {

using resume::FieldEnd;

size_t EndOfDataOffset(const pc::DataFile& file) {
  return file.Data().size();
}

// Calls `visit(first, count)` for each line, with the fields that start on it. The fields are
// in file order, so a line's fields stand together.
template <typename Visit>
void ForEachLine(const CountedFields& fields, Visit&& visit) {
  for (size_t first = 0; first < fields.Size();) {
    const int line = fields.LineOf(first);
    size_t end = first + 1;
    while (end < fields.Size() && fields.LineOf(end) == line) ++end;
    visit(first, end - first);
    first = end;
  }
}

std::optional<Diagnosis> Found(CauseList causes, std::optional<size_t> expected = std::nullopt) {
  return Diagnosis{expected, std::move(causes)};
}

// Fields that share a line in a file that mostly holds one field a line: each comma (or text
// after a closing quote) that split them is a likely slip.
std::optional<Diagnosis> SplitFields(const CountProblem& p) {
  size_t single = 0;
  size_t shared = 0;
  ForEachLine(p.fields, [&](size_t, size_t count) { (count == 1 ? single : shared) += 1; });
  if (shared == 0 || single < shared) return std::nullopt;
  CauseList causes;
  size_t first_new_field = 0;
  ForEachLine(p.fields, [&](size_t first, size_t on_line) {
    for (size_t index = first + 1; index < first + on_line; ++index) {
      if (causes.Count() == 0) first_new_field = index;
      const std::string also = causes.Count() == 0 ? "" : "also ";
      const PlacedField before = p.fields[index - 1];
      if (before.place.ending == FieldEnd::kComma) {
        causes.Add(before.place.end, [&] {
          return "the comma after " + Quoted(before.text) + " " + also +
                 "starts a new field; put the field in double quotes";
        });
      } else {
        causes.Add(p.fields[index].place.start, [&] {
          return "the text after the closing quote of " + Quoted(before.text) + " " + also +
                 "starts a new field; put the whole field in double quotes";
        });
      }
    }
  });
  const size_t count = p.fields.Size();
  const size_t per_pass = p.section.FieldsPerPass();
  if (causes.Count() >= count || (count - causes.Count()) % per_pass != 0) return std::nullopt;
  // Where the group the first slip lies in now ends, one field early.
  const size_t group_end = (first_new_field / per_pass + 1) * per_pass - 1;
  if (group_end < count) {
    causes.Front().message += "; " + std::string(GroupNoun(p.section)) + " " +
                              std::to_string(first_new_field / per_pass + 1) +
                              " now ends on line " + std::to_string(p.fields.LineOf(group_end));
  }
  const size_t expected = count - causes.Count();
  return Found(std::move(causes), expected);
}

// A blank line starts a field where a line end is the first byte of it; the data's first byte
// starts a line too.
bool IsBlankLine(const pc::DataFile& file, const PlacedField& field) {
  if (field.place.quoted || !field.text.empty() || field.place.ending != FieldEnd::kLineEnd)
    return false;
  const size_t start = field.place.start;
  return start == 0 || file.Data()[start - 1] == '\r' || file.Data()[start - 1] == '\n';
}

// Blank lines, each an empty field: after the last record one starts another record, inside
// one it moves every later field on.
std::optional<Diagnosis> BlankLines(const CountProblem& p) {
  const size_t count = p.fields.Size();
  size_t blank = 0;
  size_t last_text = count;
  for (size_t i = 0; i < count; ++i) {
    if (IsBlankLine(p.file, p.fields[i])) {
      ++blank;
    } else {
      last_text = i;
    }
  }
  const size_t per_pass = p.section.FieldsPerPass();
  CauseList causes;
  if (blank == count) {
    // Nothing to move: the record itself is missing.
    causes.Add(p.fields[0].place.start, [&] {
      return "the file holds nothing but blank lines where " + std::to_string(per_pass) +
             " fields are expected: " + SectionContents(p.section) +
             "; write each on a line of its own";
    });
    return Found(std::move(causes));
  }
  if (blank == 0 || (count - blank) % per_pass != 0) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    const PlacedField field = p.fields[i];
    if (!IsBlankLine(p.file, field)) continue;
    causes.Add(field.place.start, [&] {
      return i > last_text ? "a blank line after the last " + std::string(GroupNoun(p.section)) +
                                 " starts another one; delete it"
                           : std::string(
                                 "this blank line is an empty field, which moves every "
                                 "later field on by one; delete it unless an empty field "
                                 "is meant");
    });
  }
  return Found(std::move(causes), count - blank);
}

// Quoted fields whose quotes run over line ends, so that several lines count as one field.
std::optional<Diagnosis> RunOnQuotes(const CountProblem& p) {
  size_t swallowed = 0;
  CauseList causes;
  for (size_t i = 0; i < p.fields.Size(); ++i) {
    const PlacedField field = p.fields[i];
    if (!field.place.quoted) continue;
    const int first = field.line;
    const int last = p.file.PlaceOf(field.place.end).line;
    if (last == first) continue;
    swallowed += static_cast<size_t>(last - first);
    causes.Add(field.place.start, [&] {
      return "the double quotes of " + FieldName(p.section, i) + " run from line " +
             std::to_string(first) + " to line " + std::to_string(last) +
             ", so those lines are one field; close the quote on line " + std::to_string(first);
    });
  }
  const size_t count = p.fields.Size();
  if (causes.Count() == 0 || (count + swallowed) % p.section.FieldsPerPass() != 0)
    return std::nullopt;
  return Found(std::move(causes), count + swallowed);
}

// Blank lines at the end of a Unix file end its data: an empty last field written as a blank
// line is lost.
std::optional<Diagnosis> LostBlankLines(const CountProblem& p) {
  const size_t count = p.fields.Size();
  const size_t per_pass = p.section.FieldsPerPass();
  const size_t missing = per_pass - count % per_pass;
  const int ignored = p.file.IgnoredBlankLines();
  if (ignored <= 0 || missing > static_cast<size_t>(ignored)) return std::nullopt;
  CauseList causes;
  causes.Add(EndOfDataOffset(p.file), [&] {
    return "blank lines at the end of a file without carriage returns are not read, so write " +
           FieldRange(p.section, count, count + missing - 1) + " as \"\"";
  });
  return Found(std::move(causes), count + missing);
}

// Lines that hold more or fewer fields than most lines do, in a file of several fields a line.
std::optional<Diagnosis> UnevenLines(const CountProblem& p) {
  std::map<size_t, size_t> lines_by_count;
  ForEachLine(p.fields, [&](size_t, size_t on_line) { ++lines_by_count[on_line]; });
  size_t usual = 0;
  for (const auto& [on_line, how_many] : lines_by_count) {
    if (usual == 0 || how_many > lines_by_count[usual]) usual = on_line;
  }
  if (usual < 2) return std::nullopt;
  long surplus = 0;
  CauseList causes;
  ForEachLine(p.fields, [&](size_t first, size_t on_line) {
    if (on_line == usual) return;
    surplus += static_cast<long>(on_line) - static_cast<long>(usual);
    const bool more = on_line > usual;
    causes.Add(p.fields[first].place.start, [&] {
      return "this line holds " + Counted(on_line, "field") + " where the others hold " +
             std::to_string(usual) +
             (more ? ": a comma inside a field starts a new field, so put every field that "
                     "holds a comma in double quotes"
                   : ": a field is missing; write an empty one as \"\"");
    });
  });
  const long count = static_cast<long>(p.fields.Size());
  const long expected = count - surplus;
  const auto per_pass = static_cast<long>(p.section.FieldsPerPass());
  if (surplus == 0 || expected <= 0 || expected % per_pass != 0) return std::nullopt;
  return Found(std::move(causes), static_cast<size_t>(expected));
}

// An end-of-file mark with more after it, where the data ends inside a group: it cut the file.
std::optional<Diagnosis> MarkInsideGroup(const CountProblem& p) {
  if (!p.file.EndedByMark() || p.file.BytesAfterMark() == 0) return std::nullopt;
  const size_t count = p.fields.Size();
  const size_t per_pass = p.section.FieldsPerPass();
  CauseList causes;
  causes.Add(EndOfDataOffset(p.file), [&] {
    return "byte 26, the end-of-file mark, ends the data here, after " +
           std::to_string(count % per_pass) + " of the " + std::to_string(per_pass) +
           " fields of " + std::string(GroupNoun(p.section)) + " " +
           std::to_string(count / per_pass + 1) + ", and nothing after it is read; delete it";
  });
  return Found(std::move(causes));
}

// No cause found: say where the count goes wrong and what is missing.
std::optional<Diagnosis> CountOff(const CountProblem& p) {
  const size_t count = p.fields.Size();
  const size_t per_pass = p.section.FieldsPerPass();
  const size_t groups = count / per_pass;
  const size_t missing_first = count;
  const size_t missing_last = (groups + 1) * per_pass - 1;
  std::string expected = std::to_string((groups + 1) * per_pass);
  if (groups > 0) expected = std::to_string(groups * per_pass) + " or " + expected;
  CauseList causes;
  causes.Add(EndOfDataOffset(p.file), [&] {
    std::string message = Counted(count, "field") + " where " + expected +
                          " are expected: " + FieldRange(p.section, missing_first, missing_last) +
                          (missing_first == missing_last ? " is" : " are") +
                          " missing; every field needs its own comma or line end, an empty one "
                          "too";
    if (groups > 0) {
      message += ", or the " + std::string(GroupNoun(p.section)) + " from line " +
                 std::to_string(p.fields.LineOf(groups * per_pass)) + " is one too many";
    }
    return message;
  });
  return Found(std::move(causes));
}

constexpr std::array<CountCause, 7> kCountCauses{{
    {"an end-of-file mark inside a group", MarkInsideGroup},
    {"fields split on a line of their own", SplitFields},
    {"blank lines", BlankLines},
    {"quotes that run over line ends", RunOnQuotes},
    {"blank lines lost at the end of a Unix file", LostBlankLines},
    {"lines with more or fewer fields than the others", UnevenLines},
    {"fields missing at the end", CountOff},
}};

}  // namespace

std::span<const CountCause> CountCauses() {
  return kCountCauses;
}

void ReportFieldCount(const SectionSchema& section, const pc::DataFile& file, const FieldScan& scan,
                      std::string_view suffix, FileFindings& out) {
  const CountedFields fields(scan);
  const CountProblem problem{section, file, fields};
  for (const CountCause& cause : kCountCauses) {
    std::optional<Diagnosis> found = cause.find(problem);
    if (!found) continue;
    const std::vector<Cause>& listed = found->causes.Listed();
    for (size_t i = 0; i < listed.size(); ++i) {
      std::string message;
      if (i == 0 && found->expected) {
        message = Counted(fields.Size(), "field") + " where " + std::to_string(*found->expected) +
                  " are expected; ";
      }
      message += listed[i].message;
      if (i == 0) message += suffix;
      out.Add(Series::kCountCause, file.PlaceOf(listed[i].offset), Severity::kError,
              [&] { return std::move(message); });
    }
    found->causes.AddUnlistedTo(out, Series::kCountCause, Severity::kError, file);
    return;
  }
}

}  // namespace check
