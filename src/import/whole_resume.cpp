// The whole resume as plain text for the browser, the print and the web page: everything the
// JSON holds, laid out in sections under headings, the most important first, so the lines the
// browser's pages show hold them; what falls past those lines is named.
#include <algorithm>

#include "import/resume_files.h"
#include "resume/file_names.h"
#include "resume/section_layout.h"
#include "resume/text_wrap.h"

namespace import_resume {
namespace {

constexpr size_t kWidth = resume::kWholeResumeLineWidth;
constexpr size_t kShownLines = resume::kWholeResumeShownLines;
// Far more than any resume needs (some thirty printed pages), and a bound on the file that a
// document of a hundred thousand entries would otherwise make: past it the lowest sections give
// way.
constexpr size_t kMaxLines = 2000;
constexpr size_t kMargin = 2;
constexpr size_t kGutter = 3;      // between the period column and the text
constexpr size_t kMaxPeriod = 24;  // a longer period stands on a line of its own
// Each item takes a line at least, so of a section no more items than lines can be written,
// and a text of more lines never is: what lies beyond is not laid out, only named.
constexpr size_t kMostItems = kMaxLines;
constexpr size_t kMostLines = kMaxLines + 1;
// A text of more characters than this runs past the last line at any width, and its first
// lines are the same whatever follows, so no more of a list is joined.
constexpr size_t kMostChars = (kMostLines + 1) * (kWidth + 1);

using Lines = std::vector<std::string>;

struct Item {
  std::string path;
  Lines text;
};

struct Section {
  Section(std::string path_in, std::string heading_in, std::vector<Item> items_in = {},
          bool compact_in = false)
      : path(std::move(path_in)),
        heading(std::move(heading_in)),
        items(std::move(items_in)),
        compact(compact_in) {}

  std::string path;
  std::string heading;
  std::vector<Item> items;     // at most kMostItems
  bool compact = false;        // no blank line between items
  std::vector<uint32_t> more;  // the indices of the entries after them, which never fit

  void Add(Item item, uint32_t index) {
    if (items.size() < kMostItems) {
      items.push_back(std::move(item));
    } else {
      more.push_back(index);
    }
  }

  size_t LineCount() const {
    size_t count = 2;  // blank line, heading
    for (const Item& item : items) count += item.text.size();
    if (!compact && !items.empty()) count += items.size() - 1;
    return count;
  }
};

// Wraps text behind a first prefix; the later lines are indented as deep as the prefix.
void AddWrapped(Lines& lines, const std::string& prefix, std::string_view text) {
  if (text.empty()) return;
  const std::string indent(prefix.size(), ' ');
  size_t all_lines = 0;
  const Lines wrapped = resume::WrapWords(text, kWidth - prefix.size(), kMostLines, all_lines);
  for (size_t i = 0; i < wrapped.size(); ++i)
    lines.push_back((i == 0 ? prefix : indent) + wrapped[i]);
}

// One entry of a dated section before it is laid out: the period column is as wide as the
// longest period of the whole resume, so the entries line up from section to section.
struct Entry {
  std::string path;
  uint32_t index = 0;
  std::string period;
  std::string title;
  Lines details;  // each wrapped under the title
  Lines bullets;
};

Item LayOut(const Entry& entry, size_t period_width) {
  Item item{entry.path, {}};
  const size_t indent = kMargin + period_width + kGutter;
  std::string prefix(kMargin, ' ');
  if (entry.period.size() > period_width) {
    item.text.push_back(prefix + entry.period);
    prefix.assign(indent, ' ');
  } else {
    prefix += entry.period;
    prefix.resize(indent, ' ');
  }
  const std::string blank(indent, ' ');
  if (entry.title.empty() && !entry.period.empty()) item.text.push_back(prefix);
  AddWrapped(item.text, prefix, entry.title);
  for (const std::string& detail : entry.details) AddWrapped(item.text, blank, detail);
  for (const std::string& bullet : entry.bullets) AddWrapped(item.text, blank + "- ", bullet);
  if (item.text.empty()) item.text.push_back(std::string());
  return item;
}

// The texts in code page 437, the empty ones left out; each takes a line at least, so of more
// than kMostLines only so many are kept.
Lines NonEmptyCp437(const TextList& texts, TextForms& forms) {
  Lines out;
  for (const Text& text : texts) {
    std::string line = forms.Cp437(text);
    if (!line.empty() && out.size() < kMostLines) out.push_back(std::move(line));
  }
  return out;
}

Lines NonEmpty(Lines lines) {
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

struct DatedSection {
  DatedSection(std::string path_in, std::string heading_in)
      : path(std::move(path_in)), heading(std::move(heading_in)) {}

  std::string path;
  std::string heading;
  std::vector<Entry> entries;  // at most kMostItems
  std::vector<uint32_t> more;  // the indices of the entries after them
  size_t widest_period = 0;    // of every entry's period up to kMaxPeriod

  void Add(Entry entry) {
    if (entry.period.size() <= kMaxPeriod)
      widest_period = std::max(widest_period, entry.period.size());
    if (entries.size() < kMostItems) {
      entries.push_back(std::move(entry));
    } else {
      more.push_back(entry.index);
    }
  }
};

DatedSection JobsOf(const Node& resume, std::string_view key, std::string_view heading,
                    TextForms& forms) {
  DatedSection section{std::string(key), std::string(heading)};
  for (const Node& job : MostRecentFirst(resume.Objects(key))) {
    Entry entry{job.Path(),
                job.Index(),
                forms.Period(job.String("startDate"), job.String("endDate")),
                JoinNonEmpty({forms.Cp437(job.FirstString({"name", "company", "organization"})),
                              forms.Cp437(job.String("location"))},
                             ", "),
                NonEmpty({forms.Cp437(job.String("position")), forms.Cp437(job.String("summary"))}),
                NonEmptyCp437(job.Strings("highlights"), forms)};
    section.Add(std::move(entry));
  }
  return section;
}

DatedSection SchoolsOf(const Node& resume, TextForms& forms) {
  DatedSection section{"education", "EDUCATION"};
  for (const Node& school : MostRecentFirst(resume.Objects("education"))) {
    std::string courses = JoinedCp437(school.Strings("courses"), forms, ", ", kMostChars);
    if (!courses.empty()) courses.insert(0, "Courses: ");
    std::string score = forms.Cp437(school.String("score"));
    if (!score.empty()) score.insert(0, "Score: ");
    section.Add({school.Path(),
                 school.Index(),
                 forms.Period(school.String("startDate"), school.String("endDate")),
                 forms.Cp437(school.String("institution")),
                 NonEmpty({JoinNonEmpty({forms.Cp437(school.String("studyType")),
                                         forms.Cp437(school.String("area"))},
                                        ", "),
                           score, courses}),
                 {}});
  }
  return section;
}

DatedSection ProjectsOf(const Node& resume, TextForms& forms) {
  DatedSection section{"projects", "PROJECTS"};
  for (const Node& project : resume.Objects("projects")) {
    section.Add(
        {project.Path(), project.Index(),
         forms.Period(project.String("startDate"), project.String("endDate")),
         forms.Cp437(project.String("name")),
         NonEmpty({forms.Cp437(project.String("description")), forms.Cp437(project.String("url"))}),
         NonEmptyCp437(project.Strings("highlights"), forms)});
  }
  return section;
}

// Awards, certificates and publications: a date, a title with who gave it, and a summary.
DatedSection HonoursOf(const Node& resume, std::string_view key, std::string_view heading,
                       std::string_view title, std::string_view giver, std::string_view date,
                       TextForms& forms) {
  DatedSection section{std::string(key), std::string(heading)};
  for (const Node& entry : resume.Objects(key)) {
    section.Add(
        {entry.Path(),
         entry.Index(),
         forms.ShownDate(entry.String(date)),
         JoinNonEmpty({forms.Cp437(entry.String(title)), forms.Cp437(entry.String(giver))}, ", "),
         NonEmpty({forms.Cp437(entry.String("summary"))}),
         {}});
  }
  return section;
}

// Skills, languages and interests: one short item a line.
Section ListOf(const Node& resume, std::string_view key, std::string_view heading,
               std::string_view name, std::string_view detail, std::string_view keywords,
               TextForms& forms) {
  Section section{std::string(key), std::string(heading), {}, true};
  for (const Node& entry : resume.Objects(key)) {
    std::string item = forms.Cp437(entry.String(name));
    const std::string extra = detail.empty() ? std::string() : forms.Cp437(entry.String(detail));
    if (!extra.empty()) item += " (" + extra + ")";
    if (!keywords.empty())
      item =
          JoinNonEmpty({item, JoinedCp437(entry.Strings(keywords), forms, ", ", kMostChars)}, ": ");
    Item laid_out{entry.Path(), {}};
    size_t all_lines = 0;
    const Lines wrapped = resume::WrapWords(item, kWidth - kMargin - 2, kMostLines, all_lines);
    for (size_t i = 0; i < wrapped.size(); ++i)
      laid_out.text.push_back(std::string(i == 0 ? kMargin : kMargin + 2, ' ') + wrapped[i]);
    if (!laid_out.text.empty()) section.Add(std::move(laid_out), entry.Index());
  }
  return section;
}

Section ReferencesOf(const Node& resume, TextForms& forms) {
  Section section{"references", "REFERENCES", {}};
  const std::string margin(kMargin, ' ');
  for (const Node& reference : resume.Objects("references")) {
    Item item{reference.Path(), {}};
    AddWrapped(item.text, margin, forms.Cp437(reference.String("name")));
    AddWrapped(item.text, margin + "  ", forms.Cp437(reference.String("reference")));
    if (!item.text.empty()) section.Add(std::move(item), reference.Index());
  }
  if (section.items.empty() && section.more.empty())
    section.items.push_back({"references", {margin + "Available on request."}});
  return section;
}

Lines Header(const Node& basics, TextForms& forms) {
  Lines lines;
  const Node location = basics.Object("location");
  const Text written = location.String("address");
  std::string one_line(written.value);
  std::replace(one_line.begin(), one_line.end(), '\n', ',');
  const Text address{written.path, one_line};
  std::string region = forms.Cp437(location.String("region"));
  if (region.empty()) region = forms.Cp437(location.String("countryCode"));
  const std::string place =
      JoinNonEmpty({JoinNonEmpty({forms.Cp437(location.String("city")), region}, ", "),
                    forms.Cp437(location.String("postalCode"))},
                   " ");
  const std::string contacts =
      JoinNonEmpty({forms.Cp437(basics.String("phone")), forms.Cp437(basics.String("email")),
                    forms.Cp437(basics.FirstString({"url", "website"}))},
                   ", ");
  std::string profiles;
  for (const Node& profile : basics.Objects("profiles")) {
    std::string where = forms.Cp437(profile.String("url"));
    if (where.empty()) where = forms.Cp437(profile.String("username"));
    AppendNonEmpty(profiles, JoinNonEmpty({forms.Cp437(profile.String("network")), where}, ": "),
                   ", ", kMostChars);
  }
  for (const std::string& line :
       {forms.Cp437(basics.String("name")), forms.Cp437(basics.String("label")),
        forms.Cp437(address), place, contacts, profiles})
    AddWrapped(lines, "", line);
  return lines;
}

// "work[9], work[8], work[7] and 120 more": the first few of a long list.
std::string NamedPaths(const std::vector<std::string>& first, size_t count) {
  std::string named;
  for (const std::string& path : first) named += (named.empty() ? "" : ", ") + path;
  if (count > first.size()) named += " and " + std::to_string(count - first.size()) + " more";
  return named;
}

// What of one section had no room.
struct Gone {
  std::string section;
  bool whole = false;
  std::vector<std::string> items;  // laid out, taken off from the bottom up
  std::vector<uint32_t> more;      // the entries never laid out, in their order
};

// Takes items off the lowest sections until the text fits, and says what went. The count of
// lines is kept as items go, so each item is counted once. The entries beyond the laid-out
// ones of a section go first, as they come last.
void Shorten(const Lines& header, std::vector<Section>& sections, Diagnostics& warnings,
             LeftOut& left_out) {
  size_t total = header.size();
  for (const Section& section : sections) total += section.LineCount();
  std::vector<Gone> gone;
  while (total > kMaxLines && !sections.empty()) {
    Section& lowest = sections.back();
    Gone lost{lowest.path, false, {}, std::move(lowest.more)};
    while (total > kMaxLines && !lowest.items.empty()) {
      lost.items.push_back(lowest.items.back().path);
      total -= lowest.items.back().text.size();
      if (!lowest.compact && lowest.items.size() > 1) --total;  // the blank line before it
      lowest.items.pop_back();
    }
    if (lowest.items.empty()) {
      total -= 2;  // the blank line and the heading
      lost.whole = true;
      sections.pop_back();
    }
    gone.push_back(std::move(lost));
  }
  constexpr size_t kNamed = 5;
  const std::string why = "left out of asc$.dat, which holds at most " + std::to_string(kMaxLines) +
                          " lines (the lowest sections give way first)";
  for (Gone& lost : gone) {
    if (lost.whole) {
      left_out.Add(lost.section);
      warnings.Warn(lost.section, why);
      continue;
    }
    std::reverse(lost.items.begin(), lost.items.end());
    std::vector<std::string> first;
    for (const std::string& path : lost.items) {
      if (first.size() < kNamed) first.push_back(path);
      left_out.Add(path);
    }
    for (size_t i = 0; i < lost.more.size() && first.size() < kNamed; ++i)
      first.push_back(lost.section + "[" + std::to_string(lost.more[i]) + "]");
    const size_t count = lost.items.size() + lost.more.size();
    left_out.AddEntries(lost.section, std::move(lost.more));
    warnings.Warn(NamedPaths(first, count), why);
  }
}

size_t LinesOf(const std::vector<Section>& sections, size_t from, size_t to) {
  size_t count = 0;
  for (size_t i = from; i < to; ++i) count += sections[i].LineCount();
  return count;
}

// A long career would push education and skills past the lines the pages show: the most recent
// jobs stay first, and the earlier ones follow education, skills and languages under a heading
// of their own.
void MoveEarlierJobsDown(size_t header_lines, std::vector<Section>& sections) {
  const auto work = std::find_if(sections.begin(), sections.end(),
                                 [](const Section& section) { return section.path == "work"; });
  if (work == sections.end()) return;
  const size_t at = static_cast<size_t>(work - sections.begin());
  size_t key_end = at + 1;
  while (key_end < sections.size() &&
         (sections[key_end].path == "education" || sections[key_end].path == "skills" ||
          sections[key_end].path == "languages"))
    ++key_end;
  if (key_end == at + 1) return;
  const size_t before = header_lines + LinesOf(sections, 0, at);
  const size_t after = LinesOf(sections, at + 1, key_end);
  if (before + sections[at].LineCount() + after <= kShownLines) return;
  Section& jobs = sections[at];
  size_t kept = 1;
  size_t used = before + 2 + jobs.items[0].text.size() + after;
  while (kept < jobs.items.size()) {
    const size_t next = jobs.items[kept].text.size() + 1;  // and the blank line before it
    if (used + next > kShownLines) break;
    used += next;
    ++kept;
  }
  if (kept == jobs.items.size()) return;
  Section earlier{"work", "EARLIER EXPERIENCE"};
  earlier.items.assign(std::make_move_iterator(jobs.items.begin() + static_cast<long>(kept)),
                       std::make_move_iterator(jobs.items.end()));
  jobs.items.resize(kept);
  earlier.more = std::move(jobs.more);
  jobs.more.clear();
  sections.insert(sections.begin() + static_cast<long>(key_end), std::move(earlier));
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Everything past the lines the pages show is printed and in the web page's text; the warning
// names what a reader of the browser does not reach.
void WarnOfUnshownLines(const std::vector<std::pair<size_t, size_t>>& spans,
                        const std::vector<Section>& sections, size_t line_count,
                        Diagnostics& warnings) {
  if (line_count <= kShownLines) return;
  std::vector<std::string> names;
  for (size_t i = 0; i < sections.size(); ++i) {
    const auto [first, last] = spans[i];
    if (last < kShownLines) continue;
    const std::string name = Lowercase(sections[i].heading);
    names.push_back(first < kShownLines ? "the end of " + name : name);
  }
  std::string listed;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) listed += i + 1 == names.size() ? " and " : ", ";
    listed += names[i];
  }
  warnings.Warn(resume::kWholeResumeFile,
                "lines " + std::to_string(kShownLines + 1) + " to " + std::to_string(line_count) +
                    " (" + listed + ") are past the " + std::to_string(kShownLines) +
                    " lines the resume browser's pages show; the print and the web page's text "
                    "hold them");
}

}  // namespace

Lines WholeResumeLines(const Node& resume, TextForms& forms, LeftOut& left_out) {
  const Node basics = resume.Object("basics");
  Lines header = Header(basics, forms);
  std::vector<DatedSection> dated;
  dated.push_back(JobsOf(resume, "work", "EXPERIENCE", forms));
  dated.push_back(SchoolsOf(resume, forms));
  dated.push_back(ProjectsOf(resume, forms));
  dated.push_back(JobsOf(resume, "volunteer", "VOLUNTEER WORK", forms));
  dated.push_back(HonoursOf(resume, "awards", "AWARDS", "title", "awarder", "date", forms));
  dated.push_back(
      HonoursOf(resume, "certificates", "CERTIFICATES", "name", "issuer", "date", forms));
  dated.push_back(
      HonoursOf(resume, "publications", "PUBLICATIONS", "name", "publisher", "releaseDate", forms));
  size_t period_width = 0;
  for (const DatedSection& section : dated)
    period_width = std::max(period_width, section.widest_period);
  auto laid_out = [&](size_t index) {
    Section section{dated[index].path, dated[index].heading, {}};
    for (const Entry& entry : dated[index].entries)
      section.items.push_back(LayOut(entry, period_width));
    section.more = std::move(dated[index].more);
    return section;
  };

  std::vector<Section> sections;
  const std::string summary = forms.Cp437(basics.String("summary"));
  if (!summary.empty()) {
    Section section{basics.Path() + ".summary", "SUMMARY", {{basics.Path() + ".summary", {}}}};
    AddWrapped(section.items[0].text, std::string(kMargin, ' '), summary);
    sections.push_back(std::move(section));
  }
  sections.push_back(laid_out(0));
  sections.push_back(laid_out(1));
  sections.push_back(ListOf(resume, "skills", "SKILLS", "name", "level", "keywords", forms));
  sections.push_back(ListOf(resume, "languages", "LANGUAGES", "language", "fluency", "", forms));
  sections.push_back(laid_out(2));
  sections.push_back(laid_out(3));
  sections.push_back(laid_out(4));
  sections.push_back(laid_out(5));
  sections.push_back(laid_out(6));
  sections.push_back(ListOf(resume, "interests", "INTERESTS", "name", "", "keywords", forms));
  sections.push_back(ReferencesOf(resume, forms));
  std::erase_if(sections, [](const Section& section) { return section.items.empty(); });

  if (header.size() > kMaxLines) {
    forms.Warnings().Warn(basics.Path(), "the name and contact lines are cut to the " +
                                             std::to_string(kMaxLines) + " lines of asc$.dat");
    header.resize(kMaxLines);
  }
  MoveEarlierJobsDown(header.size(), sections);
  Shorten(header, sections, forms.Warnings(), left_out);

  Lines lines = std::move(header);
  std::vector<std::pair<size_t, size_t>> spans;  // each section's first and last line
  for (const Section& section : sections) {
    if (!lines.empty()) lines.emplace_back();
    const size_t first = lines.size();
    lines.push_back(section.heading);
    for (size_t i = 0; i < section.items.size(); ++i) {
      if (i > 0 && !section.compact) lines.emplace_back();
      lines.insert(lines.end(), section.items[i].text.begin(), section.items[i].text.end());
    }
    spans.emplace_back(first, lines.size() - 1);
  }
  WarnOfUnshownLines(spans, sections, lines.size(), forms.Warnings());
  return lines;
}

}  // namespace import_resume
