// The section files: what of the resume each window can show, fitted to the window's width, and
// a warning for everything that could not go in.
#include <array>

#include "import/resume_files.h"
#include "pc/code_page_437.h"
#include "pc/message_text.h"
#include "resume/field_writer.h"
#include "resume/file_names.h"
#include "resume/section_layout.h"
#include "resume/text_wrap.h"
#include "resume/transcoding.h"

namespace import_resume {
namespace {

// Turns a parsed JSON Resume document into the contents of the ten resume files. BuildResumeFiles
// runs the whole: it makes the whole-resume lines first, then one list of fields for each section
// file, and last puts every file into the encoding asked for. Fields are positional, so each
// builder returns a fixed number of them and fills what the resume lacks with empty strings. One
// TextForms object goes through all the builders; it carries the options, the Diagnostics that
// take the warnings, and the notes on the whole-resume file that those warnings end with. Text is
// fitted as code page 437, one byte to a column, and becomes UTF-8 only at the end.
constexpr size_t kPersonalWidth = resume::kPersonalWindows[0].InsideWidth();
constexpr size_t kObjectiveWidth = resume::kObjectiveWindows[0].InsideWidth();
// The first window of each kind gives the width for all of that kind, so the fitting counts on the
// others being at least as wide.
constexpr size_t kSchoolWidth = resume::kEducationWindows[0].InsideWidth();
constexpr size_t kWorkWidth = resume::kWorkWindows[0].InsideWidth();
constexpr size_t kReferenceWidth = resume::kReferenceWindows[0].InsideWidth();
constexpr size_t kObjectiveLines = 4;
// Also the size of the array JobDescription returns. A work file has six fields before these
// lines, which makes the ten that the resize calls below spell out, and the warnings say "four" in
// words; a change here has to reach all of them.
constexpr size_t kDescriptionLines = 4;
constexpr std::string_view kCityJoin = ", ";

using Fields = std::vector<std::string>;

// "City, State" as the window joins it, cut to the width: the region gives way first.
void FitCityLine(std::string& city, std::string& state, size_t width, const std::string& path,
                 std::string_view place, Diagnostics& diagnostics) {
  // The join takes its two columns even when one part is empty, because the window writes it
  // regardless. With a width of 30 the room is 28: a city of 20 and a region of 12 make 32, so the
  // region is cut to 8.
  const size_t room = width - kCityJoin.size();
  if (city.size() + state.size() <= room) return;
  bool cut = false;
  // A city that fills the room alone leaves the region no column, so the region goes entirely.
  // This branch also keeps the subtraction in the other one above zero.
  if (city.size() >= room) {
    city = resume::CutToWidth(city, room, cut);
    state.clear();
  } else {
    state = resume::CutToWidth(state, room - city.size(), cut);
  }
  // One warning covers both parts, under the path of the place and not of the city or region,
  // since either may have been cut.
  diagnostics.Warn(path, "city and region cut to fit " + std::string(place) + " (" +
                             std::to_string(width) + " columns)");
}

// Indexes count from 0 and the names in messages from 1: kind "work" with index 0 is "work window
// 1".
std::string WindowName(std::string_view kind, size_t index) {
  return std::string(kind) + " window " + std::to_string(index + 1);
}

// Picks the text for the last field of the personal file by the option the user gave. With kNone
// the value is empty but the path is still a real one, so the caller can fit the result like any
// other text.
Text SecondContactOf(const Node& basics, SecondContact second) {
  switch (second) {
    case SecondContact::kEmail:
      return basics.String("email");
    case SecondContact::kPhone:
      return basics.String("phone");
    case SecondContact::kUrl:
      return basics.FirstString({"url", "website"});
    case SecondContact::kNone:
      break;
  }
  return {basics.Path() + ".email", {}};
}

// Gives seven fields in the order the personal file has them: name, address, city, region, postal
// code, phone, second contact. An absent value stays as an empty field, since dropping it would
// move those after it into the wrong place.
Fields PersonalFields(const Node& basics, TextForms& forms) {
  constexpr std::string_view kPlace = "the personal window";
  Diagnostics& warnings = forms.Warnings();
  const Node location = basics.Object("location");
  const Text written = location.String("address");
  // The schema writes an address of several lines with line ends; one line shows them all.
  std::string one_line(written.value);
  // The search goes on from the place just replaced, which now holds ", " and no line end, so the
  // loop moves forward and ends. "12 Main St\nFlat 4" becomes "12 Main St, Flat 4".
  for (size_t at = 0; (at = one_line.find('\n', at)) != std::string::npos;)
    one_line.replace(at, 1, ", ");
  // Keeps the path of the address as written, so a warning about the joined line still points at
  // the value in the document.
  const Text address{written.path, one_line};
  std::string city = forms.Cp437(location.String("city"));
  Text region = location.String("region");
  // A resume without a region shows its country code in the region's place.
  if (region.Empty()) region = location.String("countryCode");
  std::string state = forms.Cp437(region);
  // City and region share one line of the window, so they are fitted together here and are not
  // passed through Fitted one by one as the other fields are.
  FitCityLine(city, state, kPersonalWidth, location.Path(), kPlace, warnings);
  if (city.empty() && state.empty())
    warnings.Warn(location.Path(), "no city or region: the personal window shows \",\" alone");
  const Text second = SecondContactOf(basics, forms.Options().second);
  // The label "H. " stands before the number on the same line and takes three columns of it. The
  // second contact is held to the same width.
  constexpr size_t kTelephoneWidth = kPersonalWidth - std::string_view("H. ").size();
  return {forms.Fitted(basics.String("name"), kPersonalWidth, kPlace),
          forms.Fitted(address, kPersonalWidth, kPlace),
          city,
          state,
          forms.Fitted(location.String("postalCode"), kPersonalWidth, kPlace),
          forms.Fitted(basics.String("phone"), kTelephoneWidth, kPlace),
          forms.Fitted(second, kTelephoneWidth, kPlace)};
}

// Lines of wrapped text up to `room`, cut where a reader can tell (FitToLines); a warning when
// it is cut.
void AddWrapped(Fields& lines, size_t room, size_t width, const Text& text, TextForms& forms,
                std::string_view place) {
  // `room` is the total that `lines` may reach, not what is still free, so `lines` must not be
  // longer than `room` on entry or the subtraction wraps round. With a room of 4 and 3 lines
  // already there, the new text gets 1. The warning names the total, as that is what the window
  // shows.
  TextCut cut = TextCut::kWhole;
  const std::vector<std::string> fitted =
      FitToLines(forms.Cp437(text), width, room - lines.size(), cut);
  if (cut != TextCut::kWhole)
    forms.Warnings().Warn(text.path, DescribeCut(cut, fitted) + " to fit the " +
                                         std::to_string(room) + " lines of " + std::string(place) +
                                         " (" + std::to_string(width) + " columns)" +
                                         forms.WholeResumeNote(text.path));
  lines.insert(lines.end(), fitted.begin(), fitted.end());
}

// Takes the label when there is no summary, and gives four fields in every case.
Fields ObjectiveFields(const Node& basics, TextForms& forms) {
  Text summary = basics.String("summary");
  if (summary.Empty()) summary = basics.String("label");
  Fields lines;
  if (summary.Empty()) {
    forms.Warnings().Warn(basics.Path(), "no summary or label: the objective window is empty");
  } else {
    AddWrapped(lines, kObjectiveLines, kObjectiveWidth, summary, forms, "the objective window");
  }
  // Pads a short text with empty fields; AddWrapped was held to the same number, so nothing is cut
  // here.
  lines.resize(kObjectiveLines);
  return lines;
}

// Gives five fields: institution, city, region, study type with area, and years. City and region
// are empty strings, as the schema has neither for a school, but their places must be kept.
Fields SchoolFields(const Node& school, TextForms& forms, std::string_view place) {
  const std::string degree = JoinNonEmpty(
      {forms.Cp437(school.String("studyType")), forms.Cp437(school.String("area"))}, ", ");
  bool cut = false;
  std::string first_detail = resume::CutToWidth(degree, kSchoolWidth, cut);
  if (cut)
    forms.Warnings().Warn(school.Path(), "study type and area cut to fit " + std::string(place) +
                                             " (" + std::to_string(kSchoolWidth) + " columns)");
  std::string years = resume::CutToWidth(
      forms.Period(school.String("startDate"), school.String("endDate")), kSchoolWidth, cut);
  return {forms.Fitted(school.String("institution"), kSchoolWidth, place), "", "",
          std::move(first_detail), std::move(years)};
}

// Joins the schools into one list of fields, five for each window, the most recent school first.
// The length is the same however many schools the resume has.
Fields EducationFields(const Node& resume, TextForms& forms) {
  const NodeList schools = MostRecentFirst(resume.Objects("education"));
  Fields fields;
  for (size_t i = 0; i < resume::kSchoolCount; ++i) {
    if (i < schools.Size()) {
      const Fields school = SchoolFields(schools[i], forms, WindowName("education", i));
      fields.insert(fields.end(), school.begin(), school.end());
    } else {
      // An absent school still takes its five fields; the number must match what SchoolFields
      // returns, or the next window would read from the wrong place.
      fields.resize(fields.size() + 5);
    }
  }
  Diagnostics& warnings = forms.Warnings();
  for (size_t i = schools.Size(); i < resume::kSchoolCount; ++i)
    warnings.Warn("education", WindowName("education", i) + " is empty but for \",\"");
  // Given only when some school is shown; without one, the warnings for the empty windows have
  // already told of the ",".
  if (!schools.Empty())
    warnings.Warn("education",
                  "the education windows show \",\" for the school's city and state, which JSON "
                  "Resume has no place for");
  // Starts at the first school past the windows, so with two windows and three schools only the
  // third is reported.
  for (size_t i = resume::kSchoolCount; i < schools.Size(); ++i) {
    warnings.WarnOnce(schools[i].Path(), "only the two most recent schools have windows; " +
                                             QuotedText(schools[i].String("institution").value) +
                                             " is left out" +
                                             forms.WholeResumeNote(schools[i].Path()));
  }
  return fields;
}

std::array<std::string, kDescriptionLines> JobDescription(const Node& job, TextForms& forms,
                                                          std::string_view place) {
  // Highlights fill the lines in order and the summary is used only when there are none. If the
  // first highlight wraps to three lines, the second is fitted to the one line left and a third is
  // reported as left out.
  Fields lines;
  const TextList highlights = job.Strings("highlights");
  const Text summary = job.String("summary");
  Diagnostics& warnings = forms.Warnings();
  // Counts highlights with text in them, so a list of nothing but empty strings still lets the
  // summary in.
  bool any_highlight = false;
  for (const Text& highlight : highlights) {
    if (highlight.Empty()) continue;
    // A full description must be caught before AddWrapped, which would otherwise be asked to fit
    // text into no lines. The loop goes on so that each further highlight gets its own warning.
    if (lines.size() == kDescriptionLines) {
      warnings.WarnOnce(highlight.path, "left out of " + std::string(place) +
                                            ", which shows four description lines" +
                                            forms.WholeResumeNote(highlight.path));
      continue;
    }
    any_highlight = true;
    AddWrapped(lines, kDescriptionLines, kWorkWidth, highlight, forms, place);
  }
  if (!any_highlight) {
    AddWrapped(lines, kDescriptionLines, kWorkWidth, summary, forms, place);
  } else if (!summary.Empty()) {
    warnings.Warn(summary.path, "not shown in " + std::string(place) +
                                    ", which shows the highlights" +
                                    forms.WholeResumeNote(summary.path));
  }
  // AddWrapped keeps `lines` to four at most, so the copy stays within the array; the places it
  // does not reach are empty strings.
  std::array<std::string, kDescriptionLines> description;
  std::copy(lines.begin(), lines.end(), description.begin());
  return description;
}

// Gives the ten fields of a work file: employer, start, end, city, region, position and four
// description lines. SpareListFields must keep to the same order, since its result is written to
// the same kind of file.
Fields JobFields(const Node& job, TextForms& forms, std::string_view place) {
  const Text start = job.String("startDate");
  const Text end = job.String("endDate");
  const std::string from = forms.ShownDate(start);
  // A job without an end date counts as one still held.
  const std::string to = end.Empty() ? "present" : forms.ShownDate(end);
  // `to` is code page 437 text and a message is not, so it is converted before it is quoted. For a
  // job still held, the message shows " to present".
  if (start.Empty())
    forms.Warnings().Warn(job.Path(), "no startDate: " + std::string(place) + " shows " +
                                          QuotedText(pc::Cp437AsUtf8(" to " + to)));
  std::string city;
  std::string state;
  // The schema has one string for a job's location while the window wants two fields, so it is
  // split first and then fitted as a pair.
  SplitCityAndRegion(forms.Cp437(job.String("location")), city, state);
  FitCityLine(city, state, kWorkWidth, job.Path() + ".location", place, forms.Warnings());
  if (city.empty() && state.empty())
    forms.Warnings().Warn(job.Path(), "no location: " + std::string(place) +
                                          " shows \",\" alone under the dates, where the city "
                                          "and state go");
  Fields fields = {forms.Fitted(job.FirstString({"name", "company"}), kWorkWidth, place),
                   from,
                   to,
                   city,
                   state,
                   forms.Fitted(job.String("position"), kWorkWidth, place)};
  for (std::string& line : JobDescription(job, forms, place)) fields.push_back(std::move(line));
  return fields;
}

// A spare work window: a list under a heading in the employer line, up to four items in the
// description lines.
struct SpareList {
  // The key finds the list in the resume and names it in warnings; the heading is what the window
  // shows.
  std::string_view key;
  std::string_view heading;
  // Makes one item into a single line of code page 437 text, not yet cut; SpareListFields cuts it
  // to the width and warns.
  std::string (*item)(const Node&, TextForms&);
};

// A skill "Web" of level "Master" with the keywords HTML and CSS becomes "Web (Master): HTML,
// CSS".
std::string SkillItem(const Node& skill, TextForms& forms) {
  std::string item = forms.Cp437(skill.String("name"));
  const std::string level = forms.Cp437(skill.String("level"));
  if (!level.empty()) item += " (" + level + ")";
  // The item is cut to a window's width, so more than twice that is never shown.
  const std::string listed =
      JoinedCp437(skill.Strings("keywords"), forms, ", ", 2 * kWorkWidth + 2);
  return JoinNonEmpty({item, listed}, ": ");
}

// The fluency goes in brackets after the language, as in "German (Native)"; without one the
// language stands alone.
std::string LanguageItem(const Node& language, TextForms& forms) {
  std::string const item = forms.Cp437(language.String("language"));
  const std::string fluency = forms.Cp437(language.String("fluency"));
  return fluency.empty() ? item : item + " (" + fluency + ")";
}

std::string ProjectItem(const Node& project, TextForms& forms) {
  return JoinNonEmpty(
      {forms.Cp437(project.String("name")), forms.Cp437(project.String("description"))}, ": ");
}

// The order is the order of claim: WorkFields gives free windows to the skills first, then the
// languages, then the projects.
constexpr std::array<SpareList, 3> kSpareLists = {{{"skills", "Skills", SkillItem},
                                                   {"languages", "Languages", LanguageItem},
                                                   {"projects", "Projects", ProjectItem}}};

// Lays a list out in the fields of a job: the heading stands in the employer's place, the dates,
// city, region and position are empty, and each item takes one description line.
Fields SpareListFields(const SpareList& list, const NodeList& items, TextForms& forms,
                       std::string_view place) {
  Fields fields = {std::string(list.heading), "", "", "", "", ""};
  Diagnostics& warnings = forms.Warnings();
  for (size_t i = 0; i < items.Size(); ++i) {
    // Only the first item without a line is reported by itself; the later ones are counted in one
    // warning after the loop. Of seven items four are shown, the fifth is reported, and then "3 of
    // 7" are said to be left out.
    if (i == kDescriptionLines) {
      warnings.Warn(items[i].Path(), "left out of " + std::string(place) +
                                         ", which shows four items" +
                                         forms.WholeResumeNote(items[i].Path()));
      continue;
    }
    if (i > kDescriptionLines) continue;
    // Fresh for each item, so that one item's cut does not raise a warning for the next.
    bool cut = false;
    fields.push_back(resume::CutToWidth(list.item(items[i], forms), kWorkWidth, cut));
    if (cut)
      warnings.Warn(items[i].Path(), "cut to fit " + std::string(place) + " (" +
                                         std::to_string(kWorkWidth) + " columns)" +
                                         forms.WholeResumeNote(items[i].Path()));
  }
  // With exactly five items the warning for the fifth has already said everything, so the count is
  // given from six on.
  if (items.Size() > kDescriptionLines + 1)
    warnings.Warn(list.key, std::to_string(items.Size() - kDescriptionLines) + " of " +
                                std::to_string(items.Size()) + " left out of " +
                                std::string(place) + forms.WholeResumeNote(list.key));
  // Six fixed fields and at most four items make ten, so this only ever pads.
  fields.resize(10);
  return fields;
}

// Fills the work windows from the first on: jobs, then spare lists, then empty files. With two
// jobs and all three lists, the skills and languages take the third and fourth windows and the
// projects get a warning.
std::array<Fields, resume::kWorkCount> WorkFields(const Node& resume, TextForms& forms) {
  const NodeList jobs = MostRecentFirst(resume.Objects("work"));
  std::array<Fields, resume::kWorkCount> files;
  Diagnostics& warnings = forms.Warnings();
  // The first window not yet filled, carried through all three stages; every window before it is
  // done.
  size_t next = 0;
  for (; next < resume::kWorkCount && next < jobs.Size(); ++next)
    files[next] = JobFields(jobs[next], forms, WindowName("work", next));
  for (size_t i = resume::kWorkCount; i < jobs.Size(); ++i) {
    warnings.WarnOnce(jobs[i].Path(),
                      "only the four most recent jobs have work windows; " +
                          QuotedText(jobs[i].FirstString({"name", "company"}).value) +
                          " is left out" + forms.WholeResumeNote(jobs[i].Path()));
  }
  for (const SpareList& list : kSpareLists) {
    const NodeList items = resume.Objects(list.key);
    if (items.Empty()) continue;
    if (next == resume::kWorkCount) {
      warnings.Warn(list.key, "no window is free for them" + forms.WholeResumeNote(list.key));
      // Goes on to the next list instead of stopping, so that each list without a window is
      // reported.
      continue;
    }
    const std::string place = WindowName("work", next);
    files[next] = SpareListFields(list, items, forms, place);
    warnings.Warn(resume::kWorkFiles[next],
                  std::string(place) + " shows the " + std::string(list.key) +
                      " with the empty joins of a job: \" to \" for its dates and \",\" for its "
                      "city");
    ++next;
  }
  for (; next < resume::kWorkCount; ++next) {
    // An empty window still gets the ten fields of a work file, all empty.
    files[next].resize(10);
    warnings.Warn(resume::kWorkFiles[next], WindowName("work", next) +
                                                " has nothing to show: it shows only \" to \" "
                                                "and \",\"");
  }
  return files;
}

// Gives four fields for each window: name, address line, city and region. The address line holds
// what the reference says, as the schema has no address for one.
Fields ReferenceFields(const Node& resume, TextForms& forms) {
  const NodeList references = resume.Objects("references");
  Diagnostics& warnings = forms.Warnings();
  Fields fields;
  if (references.Empty()) {
    // These four fields are the first window, which therefore counts as filled below even though
    // the resume has no references.
    fields = {"Available on request", "", "", ""};
  }
  for (size_t i = 0; i < references.Size() && i < resume::kReferenceCount; ++i) {
    const std::string place = WindowName("reference", i);
    fields.push_back(forms.Fitted(references[i].String("name"), kReferenceWidth, place));
    const Text said = references[i].String("reference");
    TextCut cut = TextCut::kWhole;
    const std::vector<std::string> fitted = FitToLines(forms.Cp437(said), kReferenceWidth, 1, cut);
    // The field is added even when there is no text, or the city and region after it would move up
    // one place.
    fields.push_back(fitted.empty() ? std::string() : fitted.front());
    if (cut != TextCut::kWhole)
      warnings.Warn(said.path, DescribeCut(cut, fitted) + " to fit the " +
                                   std::to_string(kReferenceWidth) +
                                   " columns of the address line of " + place +
                                   forms.WholeResumeNote(said.path));
    fields.push_back("");
    fields.push_back("");
  }
  // Two windows of four fields; a second window without a reference is filled with empty ones.
  fields.resize(2 * 4);
  // Starts at 1 when there are no references, because the first window then shows "Available on
  // request" and is not empty.
  for (size_t i = std::max<size_t>(references.Size(), 1); i < resume::kReferenceCount; ++i)
    warnings.Warn("references", WindowName("reference", i) + " is empty but for \",\"");
  warnings.Warn("references",
                "the reference windows show \",\" for city and state, which JSON Resume has no "
                "place for");
  for (size_t i = resume::kReferenceCount; i < references.Size(); ++i)
    warnings.WarnOnce(references[i].Path(), "only two references have windows; " +
                                                QuotedText(references[i].String("name").value) +
                                                " is left out" +
                                                forms.WholeResumeNote(references[i].Path()));
  return fields;
}

// Parts of the resume that no window has a place for; all of them are in asc$.dat.
void WarnOfWhatNoWindowShows(const Node& resume, TextForms& forms) {
  const Node basics = resume.Object("basics");
  for (std::string_view const key : {"profiles"}) {
    if (basics.HasContent(key))
      forms.Warnings().Warn(basics.Path() + "." + std::string(key),
                            "no window shows them" + forms.WholeResumeNote("basics"));
  }
  // The address is reported only when it was not chosen as the second contact, which puts it in
  // the personal window.
  if (basics.HasContent("url") && forms.Options().second != SecondContact::kUrl)
    forms.Warnings().Warn(basics.Path() + ".url",
                          "no window shows it" + forms.WholeResumeNote("basics"));
  for (std::string_view const key :
       {"volunteer", "awards", "certificates", "publications", "interests"}) {
    if (resume.HasContent(key))
      forms.Warnings().Warn(key, "no window shows them" + forms.WholeResumeNote(key));
  }
}

// Code page 437 text as UTF-8, each character as the one it shows; with `unix_line_ends` each
// CR LF a line feed alone.
std::string Cp437FileAsUtf8(std::string_view cp437, bool unix_line_ends) {
  std::string utf8;
  utf8.reserve(cp437.size() + cp437.size() / 4);
  for (size_t at = 0; at < cp437.size(); ++at) {
    const char c = cp437[at];
    // Drops the carriage return only when a line feed follows, and the next round copies that line
    // feed: "a\r\nb" becomes "a\nb". A carriage return alone is kept.
    if (unix_line_ends && c == '\r' && at + 1 < cp437.size() && cp437[at + 1] == '\n') continue;
    // Bytes below 0x80 are the same in both encodings. The cast matters: where char is signed, a
    // high byte would be negative and pass this test.
    if (static_cast<unsigned char>(c) < 0x80) {
      utf8.push_back(c);
    } else {
      pc::AppendCp437AsUtf8(utf8, static_cast<uint8_t>(c));
    }
  }
  return utf8;
}

// Code page 437 text can happen to be valid UTF-8 ("\xE1\x81\x82" is the letters of \"ßüé\"),
// and a file that is would be read as UTF-8 and shown wrongly. Such a file is written in UTF-8
// instead: every character in it is one code page 437 has, so reading it gives back the same
// text.
void KeepReadableAsWritten(ResumeFile& file, Diagnostics& diagnostics) {
  if (!resume::IsUtf8WithHighBytes(file.contents)) return;
  // The line ends stay as they are, since only the encoding has to change. The three bytes of the
  // example above become six, two for each letter.
  file.contents = Cp437FileAsUtf8(file.contents, false);
  diagnostics.Warn(file.name,
                   "written in UTF-8, as its code page 437 bytes would read as UTF-8; the viewer "
                   "shows the same text");
}

// The file in UTF-8 with Unix line ends. The blank lines that end a Unix file are no data, so
// an empty last field is written as "" and the field count stays what it is.
void WriteAsUtf8(ResumeFile& file) {
  file.contents = Cp437FileAsUtf8(file.contents, true);
  // The whole-resume file is plain lines, not fields, so a blank line at its end needs no marking
  // and quotes would show as text.
  const bool field_file = file.name != resume::kWholeResumeFile;
  // An empty last field leaves two line feeds in a row, or a single one when it is the only field.
  // The quotes go in before the last line feed, so "a\n\n" becomes "a\n\"\"\n". The test looks for
  // bare line feeds, so it must come after the conversion.
  const bool ends_blank = file.contents.ends_with("\n\n") || file.contents == "\n";
  if (field_file && ends_blank) file.contents.insert(file.contents.size() - 1, "\"\"");
}

}  // namespace

// The same eight fields for every import; nothing from the resume goes into them.
std::string SettingsFile() {
  const std::array<std::string, 8> fields = {"1", "1", "14", "1", "0", "0", "0", "0"};
  return resume::FieldFile(fields);
}

std::vector<ResumeFile> BuildResumeFiles(const JsonDocument& document, const ImportOptions& options,
                                         Diagnostics& diagnostics) {
  TextForms forms(diagnostics, options);
  const Node resume(document, document.Root(), "", diagnostics);
  const Node basics = resume.Object("basics");
  LeftOut left_out;
  std::string whole;
  // Made before any section file because it also fills `left_out`, which `forms` has to hold by
  // the time the window warnings ask it for their notes on this file.
  for (const std::string& line : WholeResumeLines(resume, forms, left_out))
    resume::AppendTextLine(whole, line);
  forms.LeftOutOfWholeResume(std::move(left_out));
  std::vector<ResumeFile> files;
  // Switched on only after the whole-resume lines are made and off again after the last window
  // warning, so it covers the section files alone.
  forms.ForFields(true);
  files.push_back({resume::kPersonalFile, resume::FieldFile(PersonalFields(basics, forms))});
  files.push_back({resume::kObjectiveFile, resume::FieldFile(ObjectiveFields(basics, forms))});
  files.push_back({resume::kEducationFile, resume::FieldFile(EducationFields(resume, forms))});
  // All work files are made in one call, since which windows are free for the spare lists depends
  // on how many jobs there are.
  const std::array<Fields, resume::kWorkCount> work = WorkFields(resume, forms);
  for (size_t i = 0; i < resume::kWorkCount; ++i)
    files.push_back({resume::kWorkFiles[i], resume::FieldFile(work[i])});
  files.push_back({resume::kReferencesFile, resume::FieldFile(ReferenceFields(resume, forms))});
  WarnOfWhatNoWindowShows(resume, forms);
  forms.ForFields(false);
  files.push_back({resume::kConfigFile, SettingsFile()});
  files.push_back({resume::kWholeResumeFile, std::move(whole)});
  // Runs last, over every file, so the builders deal in code page 437 alone. Code page 437 output
  // still needs the check for bytes that would read as UTF-8.
  for (ResumeFile& file : files) {
    if (options.encoding == FileEncoding::kUtf8) {
      WriteAsUtf8(file);
    } else {
      KeepReadableAsWritten(file, diagnostics);
    }
  }
  return files;
}

}  // namespace import_resume
