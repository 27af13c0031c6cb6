#include "import/text_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <unordered_set>

#include "pc/code_page_437.h"
#include "pc/message_text.h"
#include "resume/text_wrap.h"
#include "resume/transcoding.h"

namespace import_resume {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kPresent = "present";

// Line ends and tabs are spacing; any other control character in a JSON string is a mistake
// that would act on the screen, so it becomes "?".
void WithoutControls(std::string_view text, std::string& out, size_t& replaced) {
  // The caller reuses `out` for each piece, so it is emptied here, while `replaced` is only added
  // to and so counts over the whole text.
  out.clear();
  for (const char c : text) {
    // Where char is signed, a byte of a multi-byte UTF-8 character is negative and would pass for
    // a control character without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r' || c == '\t') {
      out.push_back(' ');
    } else if (byte < 0x20 || byte == 0x7F) {
      out.push_back('?');
      ++replaced;
    } else {
      out.push_back(c);
    }
  }
}

// Runs of spaces as one, none at the ends; in place, as the text may be long.
void CollapseSpacesOf(std::string& text) {
  // `kept` never runs ahead of the character being read, so writing into the same string cannot
  // overwrite unread text. "a  b " is kept as "a b " and then loses its last space, giving "a b".
  size_t kept = 0;
  for (const char c : text) {
    if (c == ' ' && (kept == 0 || text[kept - 1] == ' ')) continue;
    text[kept++] = c;
  }
  if (kept > 0 && text[kept - 1] == ' ') --kept;
  text.resize(kept);
}

std::string CollapseSpaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The same character treated the same way gives the same sentence, which Cp437 relies on to name
// it once. Messages are UTF-8, so the code page 437 replacement is converted back before it is
// quoted.
std::string DescribeSubstitution(const resume::Substitution& substitution) {
  std::string original;
  pc::AppendUtf8(original, substitution.code_point);
  const std::string named =
      QuotedText(original) + " (" + pc::CodePointName(substitution.code_point) + ")";
  if (substitution.kind == resume::SubstitutionKind::kQuestionMark)
    return named + " is not in code page 437 and shows as \"?\"";
  if (substitution.replacement.empty()) return named + " is left out";
  return named + " shows as " + QuotedText(pc::Cp437AsUtf8(substitution.replacement));
}

// An entry's dates as one number that orders as they do: an absent end (the present) above
// every end date, then the end date, then the start date, each year, month and day in bits
// wide enough for four digits, twelve months and 31 days.
using RecencyKey = uint64_t;

// The day takes the low 5 bits, the month the next 4 and the year 14 above them, so the result
// stays below 2^23. 2019-04-15 gives 1033728 + 128 + 15 = 1033871, and plain 2019 gives 1033728,
// below any date that names a month of that year.
uint64_t DateBits(const IsoDate& date) {
  return (static_cast<uint64_t>(date.year) << 9) | (static_cast<uint64_t>(date.month) << 5) |
         static_cast<uint64_t>(date.day);
}

RecencyKey RecencyOf(const Node& entry) {
  const Text end = entry.String("endDate");
  const IsoDate ended = ParseIsoDate(end.value);
  const IsoDate started = ParseIsoDate(entry.String("startDate").value);
  // The shifts follow from the 23 bits of DateBits: start in bits 0 to 22, end in 23 to 45, the
  // flag in 46. The flag tests for an absent end, not an unreadable one, so "2019-13" does not
  // count as the present.
  return (static_cast<uint64_t>(end.Empty()) << 46) | (DateBits(ended) << 23) | DateBits(started);
}

}  // namespace

std::string QuotedText(std::string_view utf8) {
  return pc::QuotedForMessage(utf8, pc::MessageCharset::kUtf8);
}

std::string TextForms::Cp437(const Text& text) {
  const std::string_view written = text.value;
  size_t controls = 0;
  std::string clean;
  std::string cp437;
  cp437.reserve(written.size());
  std::vector<std::string> notes;
  std::unordered_set<std::string> noted;
  // The transcoder holds a record of every character it is given, so a long text goes through
  // it in pieces, and so does the cleaning before it. Each piece ends before an ASCII
  // character, where no composed character can be split.
  constexpr size_t kPiece = 64 * 1024;
  for (size_t start = 0; start < written.size();) {
    size_t end = std::min(written.size(), start + kPiece);
    while (end < written.size() && static_cast<unsigned char>(written[end]) >= 0x80) ++end;
    WithoutControls(written.substr(start, end - start), clean, controls);
    const resume::Transcoded piece = resume::TranscodeUtf8ToCp437(clean);
    cp437 += piece.text;
    for (const resume::Substitution& substitution : piece.substitutions) {
      std::string note = DescribeSubstitution(substitution);
      // The set finds repeats, also across pieces, and the vector keeps the order in which the
      // characters first appear. The note is moved only after the set has copied it.
      if (noted.insert(note).second) notes.push_back(std::move(note));
    }
    start = end;
  }
  if (controls > 0) notes.insert(notes.begin(), "control characters show as \"?\"");
  // The transcoded text is searched, not the written one, so a double quote that came from a
  // substitution is warned about too.
  if (for_fields_ && cp437.find('"') != std::string::npos)
    diagnostics_.Warn(text.path,
                      "double quotes show as single quotes in the windows (a field cannot hold "
                      "one)");
  if (!notes.empty()) {
    std::string message;
    for (const std::string& note : notes) message += (message.empty() ? "" : "; ") + note;
    diagnostics_.Warn(text.path, message);
  }
  // This has to wait until the pieces are joined, as a run of spaces can cross from one piece to
  // the next or form around a character that was left out.
  CollapseSpacesOf(cp437);
  return cp437;
}

void LeftOut::AddEntries(const std::string& list, std::vector<uint32_t> indices) {
  std::vector<uint32_t>& entries = entries_[list];
  if (entries.empty()) {
    entries = std::move(indices);
  } else {
    entries.insert(entries.end(), indices.begin(), indices.end());
  }
  // Holds uses a binary search, so the list is sorted again after every addition; the indices may
  // arrive in any order.
  std::sort(entries.begin(), entries.end());
}

bool LeftOut::Holds(std::string_view path) const {
  // Tries each prefix that ends before a "." or "[", then the whole path: "work[3].highlights[0]"
  // is looked up as "work", "work[3]", "work[3].highlights" and in full. Cutting only there keeps
  // "work" from matching "workshop".
  for (size_t end = 0; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '.' && path[end] != '[') continue;
    const std::string_view within = path.substr(0, end);
    if (paths_.contains(std::string(within))) return true;
    // "work[12]": entry 12 of the list "work".
    const size_t open = within.rfind('[');
    if (!within.ends_with(']') || open == std::string_view::npos) continue;
    const auto list = entries_.find(std::string(within.substr(0, open)));
    if (list == entries_.end()) continue;
    uint32_t index = 0;
    // The 2 taken off stands for the brackets: in "work[12]", `open` is 4 and the size 8, which
    // leaves 2 digits. The number must fill the brackets entirely, so an empty or partly numeric
    // index matches nothing.
    const std::string_view digits = within.substr(open + 1, within.size() - open - 2);
    const auto [after, error] = std::from_chars(digits.begin(), digits.end(), index);
    if (error == std::errc() && after == digits.end() &&
        std::binary_search(list->second.begin(), list->second.end(), index))
      return true;
  }
  return false;
}

std::string TextForms::WholeResumeNote(std::string_view path) const {
  return left_out_.Holds(path) ? " (and asc$.dat has no room for it either)"
                               : " (it is in asc$.dat)";
}

std::string TextForms::Fitted(const Text& text, size_t width, std::string_view place) {
  const std::string whole = Cp437(text);
  bool cut = false;
  std::string fitted = resume::CutToWidth(whole, width, cut);
  if (cut)
    diagnostics_.Warn(text.path, "cut to " + std::to_string(fitted.size()) + " characters to fit " +
                                     std::string(place) + " (" + std::to_string(width) +
                                     " columns)");
  return fitted;
}

std::string TextForms::ShownDate(const Text& date) {
  if (date.Empty()) return {};
  const IsoDate parsed = ParseIsoDate(date.value);
  if (!parsed.valid) {
    diagnostics_.Warn(date.path, "not an ISO 8601 date (2019, 2019-04 or 2019-04-15); shown as " +
                                     std::string("written and not used for ordering"));
    return Cp437(date);
  }
  std::string year = std::to_string(parsed.year);
  if (!options_.months || parsed.month == 0) return year;
  // A valid date has a month of 0 to 12 and 0 has returned above, so the index stays within 0 to
  // 11.
  return std::string(kMonths[static_cast<size_t>(parsed.month - 1)]) + " " + year;
}

std::string TextForms::Period(const Text& start, const Text& end) {
  const std::string from = ShownDate(start);
  const std::string to = end.Empty() ? std::string(kPresent) : ShownDate(end);
  // With neither date the period is empty, so an undated entry is not shown as "present".
  if (from.empty()) return end.Empty() ? std::string() : to;
  return from + " to " + to;
}

IsoDate ParseIsoDate(std::string_view text) {
  IsoDate date;
  auto digits = [&](size_t at, size_t count, int& value) {
    if (text.size() < at + count) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  if (!digits(0, 4, date.year)) return date;
  if (text.size() == 4) return date.valid = true, date;
  // The size is tested before text[4] is read. A bad month or day returns a fresh IsoDate, so the
  // year already read is not passed on: "2019-13" comes back as all zeros and not valid.
  if (text.size() < 7 || text[4] != '-' || !digits(5, 2, date.month) || date.month < 1 ||
      date.month > 12)
    return IsoDate{};
  if (text.size() == 7) return date.valid = true, date;
  if (text.size() != 10 || text[7] != '-' || !digits(8, 2, date.day) || date.day < 1 ||
      date.day > 31)
    return IsoDate{};
  date.valid = true;
  return date;
}

NodeList MostRecentFirst(const NodeList& entries) {
  // Each entry's dates are read once, not at every comparison. Entries that tie keep their
  // order by their place, which needs no buffer as a stable sort does.
  std::vector<RecencyKey> keys;
  keys.reserve(entries.Size());
  for (size_t i = 0; i < entries.Size(); ++i) keys.push_back(RecencyOf(entries[i]));
  std::vector<uint32_t> places(entries.Size());
  std::iota(places.begin(), places.end(), 0);
  std::sort(places.begin(), places.end(),
            [&](uint32_t a, uint32_t b) { return keys[a] != keys[b] ? keys[a] > keys[b] : a < b; });
  keys = {};
  // The sort works on positions, which index `keys`; InOrder gets the values of IndexOf, so the
  // translation must come after the sort.
  for (uint32_t& place : places) place = entries.IndexOf(place);
  return entries.InOrder(std::move(places));
}

// "Portland, OR, USA" gives the city "Portland, OR" and the region "USA". `location` must not view
// the string passed as `city`, which is overwritten before the region is read.
void SplitCityAndRegion(std::string_view location, std::string& city, std::string& region) {
  const size_t comma = location.rfind(',');
  if (comma == std::string_view::npos) {
    city.assign(location);
    region.clear();
    return;
  }
  city = CollapseSpaces(location.substr(0, comma));
  region = CollapseSpaces(location.substr(comma + 1));
  if (!region.empty() && region.front() == ' ') region.erase(0, 1);
}

void AppendNonEmpty(std::string& joined, std::string_view part, std::string_view separator,
                    size_t most) {
  // The length is tested before adding and a part is never cut, so the result can pass `most` by a
  // separator and one part.
  if (part.empty() || joined.size() >= most) return;
  if (!joined.empty()) joined += separator;
  joined += part;
}

std::string JoinedCp437(const TextList& texts, TextForms& forms, std::string_view separator,
                        size_t most) {
  std::string joined;
  // Cp437 runs for each text even once `joined` is full; leaving the loop early would lose the
  // warnings for the rest.
  for (const Text& text : texts) AppendNonEmpty(joined, forms.Cp437(text), separator, most);
  return joined;
}

// Returns an empty string when all parts are empty, so calls can be nested without leaving a stray
// separator.
std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

namespace {

constexpr std::string_view kEllipsis = "...";

size_t WrappedLines(std::string_view text, size_t width, size_t room) {
  size_t all_lines = 0;
  resume::WrapWords(text, width, room + 1, all_lines);
  return all_lines;
}

// Where a sentence of the text ends: after its stop and any closing quote or bracket, before
// a space or the end.
bool EndsSentence(std::string_view text, size_t end) {
  size_t at = end;
  while (at > 0 && std::string_view("\"')]").find(text[at - 1]) != std::string_view::npos) --at;
  if (at == 0 || std::string_view(".!?").find(text[at - 1]) == std::string_view::npos) return false;
  return end == text.size() || text[end] == ' ';
}

// A word cut off leaves no comma or dash hanging before the mark.
std::string WithEllipsis(std::string_view kept) {
  while (!kept.empty() && std::string_view(" ,;:-").find(kept.back()) != std::string_view::npos)
    kept.remove_suffix(1);
  return std::string(kept) + std::string(kEllipsis);
}

}  // namespace

std::vector<std::string> FitToLines(std::string_view text, size_t width, size_t room,
                                    TextCut& cut) {
  cut = TextCut::kWhole;
  if (WrappedLines(text, width, room) <= room) return resume::WrapWords(text, width);
  cut = TextCut::kAfterWord;
  if (room * width <= kEllipsis.size()) return {};  // no room even for the mark
  // Only as much of the text as the lines can hold is ever looked at.
  const size_t most = std::min(text.size(), room * (width + 1));
  size_t sentences = 0;
  for (size_t end = 1; end <= most; ++end) {
    if (!EndsSentence(text, end)) continue;
    if (WrappedLines(text.substr(0, end), width, room) > room) break;
    sentences = end;
  }
  if (sentences > 0) {
    cut = TextCut::kAfterSentence;
    return resume::WrapWords(text.substr(0, sentences), width);
  }
  std::string best;
  for (size_t end = 1; end <= most; ++end) {
    if (text[end - 1] == ' ' || (end < text.size() && text[end] != ' ')) continue;
    std::string candidate = WithEllipsis(text.substr(0, end));
    if (WrappedLines(candidate, width, room) > room) break;
    best = std::move(candidate);
  }
  // A first word longer than every line together is broken where they end.
  if (best.empty()) best = WithEllipsis(text.substr(0, room * width - kEllipsis.size()));
  return resume::WrapWords(best, width);
}

std::string DescribeCut(TextCut cut, const std::vector<std::string>& kept) {
  if (cut != TextCut::kAfterSentence) return "cut after a whole word (marked \"...\")";
  size_t sentences = 0;
  std::string joined;
  for (const std::string& line : kept) joined += (joined.empty() ? "" : " ") + line;
  for (size_t end = 1; end <= joined.size(); ++end) sentences += EndsSentence(joined, end);
  return sentences == 1 ? "cut after its first sentence"
                        : "cut after its first " + std::to_string(sentences) + " sentences";
}

}  // namespace import_resume
