// What the checks of one file share: the findings gathered for it in the order of their places,
// and the words messages are made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "pc/dos_files.h"
#include "resume/resume_parts.h"
#include "resume/transcoding.h"

namespace check {

// Findings that can come once for every character, field or line of a file. A file lists a
// screenful of each kind, and one line says how many more there are and where.
enum class Series : uint8_t {
  kCharacterForm,    // a character shown by a nearer form or "?"
  kCutField,         // a field over 255 characters
  kLineEndInQuotes,  // a line end inside a quoted field
  kTabInField,
  kByteInField,  // a control byte in a field
  kCountCause,   // a cause of a field count that is not a whole number of records
  kLongLine,     // a line of the whole resume over 255 characters
  kWideLine,     // one that runs over the browser's frame
  kByteInLine,   // a control byte in a line of the whole resume
  kCaseTwin,     // another directory entry of the same name but for letter case
};
inline constexpr size_t kSeriesCount = static_cast<size_t>(Series::kCaseTwin) + 1;
inline constexpr int kListedOfOneKind = 20;

class FileFindings {
 public:
  explicit FileFindings(std::string file_name) : file_name_(std::move(file_name)) {}

  // A place in the file's data, as the readers left it (code page 437 after transcoding).
  void At(const pc::DataFile& file, size_t offset, Severity kind, std::string message);
  void At(pc::TextPlace place, Severity kind, std::string message);
  void Whole(Severity kind, std::string message);

  // One of a series: listed while the series has room, else only counted. `words` makes the
  // message, and is called only for a finding that is listed. Line 0 is the file as a whole.
  template <typename Words>
  void Add(Series series, pc::TextPlace place, Severity kind, Words&& words) {
    if (Lists(series, place, kind)) At(place, kind, words());
  }
  // Findings of a series that were counted but never made into messages.
  void AddUnlisted(Series series, Severity kind, int count, pc::TextPlace first,
                   pc::TextPlace last);

  bool HasError() const;
  // Appends them to `out`: first those about the whole file, then by line and column, each
  // series' line for the unlisted ones after the last of it listed.
  void MoveInto(Findings& out);

 private:
  struct Tally {
    int listed = 0;
    int unlisted = 0;
    Severity kind = Severity::kWarning;
    pc::TextPlace last_listed;
    pc::TextPlace first_unlisted;
    pc::TextPlace last_unlisted;
  };
  // Whether the next finding of the series is listed; counts it either way.
  bool Lists(Series series, pc::TextPlace place, Severity kind);

  std::string file_name_;
  Findings findings_;
  std::array<Tally, kSeriesCount> tallies_{};
};

// Findings of one kind gathered before they can be told (their places need the file's data as
// the reader leaves it, or whether they count at all is known only at the end): the first
// screenful kept whole, the rest only counted, with where the first and last of them stand.
template <typename Item>
class Screenful {
 public:
  template <typename Make>
  void Add(size_t offset, Make&& make) {
    if (listed_.size() < static_cast<size_t>(kListedOfOneKind)) {
      listed_.push_back(make());
      return;
    }
    if (unlisted_ == 0) first_unlisted_ = offset;
    ++unlisted_;
    last_unlisted_ = offset;
  }
  size_t Count() const { return listed_.size() + unlisted_; }
  std::vector<Item>& Listed() { return listed_; }
  const std::vector<Item>& Listed() const { return listed_; }
  // The counted ones, as findings of `series` at their places in `file`.
  void AddUnlistedTo(FileFindings& out, Series series, Severity kind,
                     const pc::DataFile& file) const {
    out.AddUnlisted(series, kind, static_cast<int>(unlisted_), file.PlaceOf(first_unlisted_),
                    file.PlaceOf(last_unlisted_));
  }

 private:
  std::vector<Item> listed_;
  size_t unlisted_ = 0;
  size_t first_unlisted_ = 0;  // offsets in the file's data
  size_t last_unlisted_ = 0;
};

// The characters of a file shown by a nearer form or "?", as the reader finds them.
using SubstitutionTally = Screenful<resume::Substitution>;

// The words of a message.
// File text (code page 437) in quotes, as UTF-8; a long text keeps its last characters.
std::string Quoted(std::string_view cp437, size_t keep = 30);
// The glyph a byte shows as on the screen, in double quotes.
std::string GlyphOf(uint8_t byte);
// " (Error 62 when "Personal Data" is chosen)"
std::string ViewerEnds(int16_t error, resume::ResumePart part);
// " (Error 62 at start-up, before anything is drawn)"
std::string ViewerEndsAtStartUp(int16_t error, bool after_backdrop = false);
// "1 field", "2 fields"
std::string Counted(size_t count, std::string_view noun);

// A file read byte for byte as code page 437 (it is not valid UTF-8) that holds characters that
// look like UTF-8 all the same: one warning at the first of them. `file` holds the bytes as on
// disk.
void ReportMixedEncoding(const pc::DataFile& file, FileFindings& out);

// A warning for every character shown by a nearer form or "?".
void ReportSubstitutions(const pc::DataFile& file, const SubstitutionTally& all, FileFindings& out);

}  // namespace check
