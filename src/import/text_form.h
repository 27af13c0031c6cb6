// What every part of the import does with a value of the input: turn its text into code page
// 437 with a warning for each character that changes, fit it to a width, and read its dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/diagnostics.h"
#include "import/json_resume.h"

namespace import_resume {

enum class SecondContact { kEmail, kPhone, kUrl, kNone };

// What the files are written in: UTF-8 with Unix line ends, which any editor keeps, or code page
// 437 with CR LF line ends, as a DOS program reads them.
enum class FileEncoding { kUtf8, kCodePage437 };

struct ImportOptions {
  SecondContact second = SecondContact::kEmail;
  FileEncoding encoding = FileEncoding::kUtf8;
  bool months = false;  // "Apr 2019" instead of "2019"
};

// What the whole-resume file had no room for: values by JSON path, and of a long list the
// entries by their index (a list of a hundred thousand entries is not a hundred thousand paths).
class LeftOut {
 public:
  void Add(std::string path) { paths_.insert(std::move(path)); }
  void AddEntries(const std::string& list, std::vector<uint32_t> indices);
  // Whether the value at `path` is left out: the path itself or any value it lies within,
  // "work[3]" holding "work[3].highlights[0]".
  bool Holds(std::string_view path) const;

 private:
  std::unordered_set<std::string> paths_;
  std::unordered_map<std::string, std::vector<uint32_t>> entries_;  // each sorted
};

class TextForms {
 public:
  TextForms(Diagnostics& diagnostics, const ImportOptions& options)
      : diagnostics_(diagnostics), options_(options) {}

  Diagnostics& Warnings() { return diagnostics_; }
  // While on, text is going into fields, where a double quote cannot stand: each is named in
  // a warning (the field writer makes it a single quote).
  void ForFields(bool on) { for_fields_ = on; }

  // What the whole-resume file had no room for, by JSON path; then the note for a warning about
  // something left out of a window: whether asc$.dat holds it.
  void LeftOutOfWholeResume(LeftOut left_out) { left_out_ = std::move(left_out); }
  std::string WholeResumeNote(std::string_view path) const;
  const ImportOptions& Options() const { return options_; }

  // The text in code page 437 on one line: line ends and tabs become spaces, runs of spaces
  // one, and other control characters "?". Every character shown otherwise than written is
  // named in one warning for the text's path.
  std::string Cp437(const Text& text);
  // The same, cut to `width` at a word boundary, with a warning naming `place` when cut.
  std::string Fitted(const Text& text, size_t width, std::string_view place);

  // A date as the windows show it: the year, or "Apr 2019" with months; a date that is not
  // ISO 8601 is shown as written, with a warning.
  std::string ShownDate(const Text& date);
  // "2019 to 2021", "2019 to present" where the end is absent, the end alone where the start
  // is; empty where both are.
  std::string Period(const Text& start, const Text& end);

 private:
  Diagnostics& diagnostics_;
  const ImportOptions& options_;
  bool for_fields_ = false;
  LeftOut left_out_;
};

// How a text was made to fit its lines.
enum class TextCut : uint8_t { kWhole, kAfterSentence, kAfterWord };

// The text wrapped to `width` in at most `room` lines: whole where it fits, else as many whole
// sentences as fit, else as many whole words as fit followed by "...", so a reader can always
// tell that more was written. `cut` says which.
std::vector<std::string> FitToLines(std::string_view text, size_t width, size_t room, TextCut& cut);
// "cut after its first sentence" and the like, for the warning about it.
std::string DescribeCut(TextCut cut, const std::vector<std::string>& kept);

// JSON text quoted in a message, with what a terminal would act on written out; the printed line
// is escaped for the user's locale again.
std::string QuotedText(std::string_view utf8);

struct IsoDate {
  int year = 0;
  int month = 0;  // 0 when the date gives the year only
  int day = 0;
  bool valid = false;
};

// "2019", "2019-04" or "2019-04-15".
IsoDate ParseIsoDate(std::string_view text);

// Entries ordered most recent first: by end date, an absent one meaning "present", then by
// start date; entries that tie keep their order in the input.
NodeList MostRecentFirst(const NodeList& entries);

// Splits "City, Region" at its last comma; text without a comma is all city.
void SplitCityAndRegion(std::string_view location, std::string& city, std::string& region);

// Joins the non-empty parts with `separator`.
std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view separator);

// Adds a part as JoinNonEmpty does, but only while `joined` is shorter than `most`: where no
// more than that can be shown, a list of a million parts is still read (and warned about)
// without being held.
void AppendNonEmpty(std::string& joined, std::string_view part, std::string_view separator,
                    size_t most);

// The texts in code page 437, the non-empty ones joined with `separator` up to `most`
// characters (AppendNonEmpty).
std::string JoinedCp437(const TextList& texts, TextForms& forms, std::string_view separator,
                        size_t most);

}  // namespace import_resume
