// Each file is opened as the viewer opens it and read with its readers; what they would fail on
// becomes an error with the viewer's error number, what they would show wrongly a warning.
#include "check/resume_checker.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check/field_scan.h"
#include "check/file_findings.h"
#include "check/resume_facts.h"
#include "check/section_check.h"
#include "pc/dos_files.h"
#include "pc/message_text.h"
#include "pc/run_time_error.h"
#include "pc/text_colours.h"
#include "resume/colour_settings.h"
#include "resume/file_names.h"
#include "resume/resume_file.h"
#include "resume/resume_lines.h"
#include "resume/section_layout.h"

namespace check {
namespace {

// Words the end of a message by where the file is read: a section's file names the menu choice
// that fails, while no part means start-up's file, which fails before there is a menu to choose
// from.
std::string Suffix(int16_t error, const std::optional<resume::ResumePart>& part) {
  return part ? ViewerEnds(error, *part) : ViewerEndsAtStartUp(error);
}

// A file reached through a link holds what another place holds: a template or an archive can
// show, and career-publish put on the web, a file the author never meant to give. The viewer
// reads it all the same, so it is a warning; career-publish refuses it.
void ReportLinks(const pc::EntryFacts& facts, FileFindings& out) {
  // A symbolic link is told on its own, and the count of names is looked at only for an entry that
  // is no link. The target is text from outside, so it is escaped before it goes into the message.
  if (facts.symbolic_link) {
    out.Whole(Severity::kWarning,
              "the file is a symbolic link to \"" +
                  pc::EscapedForMessage(facts.link_target, pc::MessageCharset::kUtf8) +
                  "\", so the resume shows that file; career-publish "
                  "refuses it: put the file itself here");
  } else if (facts.names > 1) {
    // One name is the normal state of a file; from two on, the same data can be changed through
    // another entry.
    out.Whole(Severity::kWarning,
              "the file has " + std::to_string(facts.names) +
                  " names (hard links), so a change made under another name changes the resume "
                  "too; career-publish refuses it: give it a copy of its own");
  }
}

// Opens as the viewer does. A file it cannot open is an error, and two names that differ in case
// only are a warning, since only one of them is ever read.
pc::DataFile* OpenChecked(pc::DosFiles& files, pc::FileSystem& directory, std::string_view dos_name,
                          std::optional<resume::ResumePart> part, std::string_view contents,
                          FileFindings& out, SubstitutionTally& substitutions) {
  // The result refers to a file opened through `files`, and this call closes whatever the last one
  // opened. Callers therefore finish with their pointer before they check the next file.
  files.CloseAll();
  const std::string on_disk = files.FindOnDisk(dos_name);
  for (const std::string& name : directory.ListNames()) {
    // Passes over the entry the viewer opens and every name that does not match it; what is left
    // are its twins in other letter case.
    if (name == on_disk || !pc::SameDosName(name, dos_name)) continue;
    // Place 0, 0 puts the warning with those about the whole file. Twins are a series, so a
    // directory full of them cannot flood the list.
    out.Add(Series::kCaseTwin, pc::TextPlace{0, 0}, Severity::kWarning, [&] {
      std::string message = "\"" + on_disk;
      message.append("\" and \"").append(name);
      message.append("\" differ only in letter case; the viewer reads ").append(on_disk);
      return message.append(" alone");
    });
  }
  if (!on_disk.empty()) ReportLinks(directory.Facts(on_disk), out);
  // Both openings stand in the one try block, so whichever of them fails first ends as a single
  // finding and not as an exception out of the check.
  try {
    // The bytes as on disk first: the reader replaces those of a UTF-8 file.
    ReportMixedEncoding(files.Open(dos_name), out);
    // Closes the bytes just examined, so that the reader below opens the file afresh and
    // transcodes it.
    files.CloseAll();
    // The callback runs while the text is still being transcoded, when places cannot be told yet.
    // Each substitution is therefore kept with its offset in the output, and ReportSubstitutions
    // turns the offsets into lines and columns once the data is complete.
    return &resume::OpenResumeFile(files, dos_name, [&](const resume::Substitution& substitution) {
      substitutions.Add(substitution.output_index, [&] { return substitution; });
    });
  } catch (const pc::RunTimeError& error) {
    // Only a missing file gets the description of its contents, since its author has to write it
    // from nothing. The number in the message is the one the error carries, so the last branch
    // serves whatever else can go wrong, such as Error 75.
    if (error.Number() == pc::kFileNotFound) {
      out.Whole(Severity::kError, "file not found" + Suffix(error.Number(), part) + "; it holds " +
                                      std::string(contents));
    } else if (error.Number() == pc::kOutOfMemory) {
      out.Whole(Severity::kError, "the file is too large: the viewer reads files of less than " +
                                      std::to_string(pc::kFileLimitMiB) + " MiB" +
                                      Suffix(error.Number(), part));
    } else {
      out.Whole(Severity::kError, "the file cannot be read" + Suffix(error.Number(), part));
    }
    // Null tells the caller to leave out the checks of the contents; what was found up to here
    // stays in `out` and is still handed on.
    return nullptr;
  }
}

// Findings carry the spelling found on disk, so that an editor can open the place; a missing file
// has none and keeps the program's own name.
std::string FileNameFor(pc::DosFiles& files, std::string_view dos_name) {
  const std::string on_disk = files.FindOnDisk(dos_name);
  return on_disk.empty() ? std::string(dos_name) : on_disk;
}

// Checks the file read at start-up, in three steps: whether the data breaks off inside a field,
// whether the two colours are numbers in range, and whether fields follow that are not used.
void CheckSettingsFile(pc::DosFiles& files, pc::FileSystem& directory, Findings& all) {
  FileFindings out(FileNameFor(files, resume::kConfigFile));
  SubstitutionTally substitutions;
  pc::DataFile* file = OpenChecked(files, directory, resume::kConfigFile, std::nullopt,
                                   "the console colours, one number a line: 1, 1, the "
                                   "foreground (0 to 31), the background (0 to 15), 0, 0, 0, 0",
                                   out, substitutions);
  if (file != nullptr) {
    ReportSubstitutions(*file, substitutions, out);
    const FieldScan scan(*file);
    const std::string suffix = ViewerEndsAtStartUp(pc::kInputPastEnd);
    // The scan counts whole fields only, so the one that broke off is the next. With "1", "1",
    // "14" complete and a last "1" without a line end, Count() is 3 and the message names field 4.
    const std::string field = "field " + std::to_string(scan.Count() + 1);
    if (scan.end == ScanEnd::kUnclosedQuote) {
      out.At(*file, scan.broken.place.start, Severity::kError,
             "the double quote that opens " + field +
                 " is never closed; close the field with a double quote" + suffix);
    } else if (scan.end == ScanEnd::kNoLineEnd) {
      // The place is just past the last character, where the line end has to go: column 2 after a
      // lone "1". An end-of-file mark gives the same state, but needs the opposite remedy,
      // deleting a byte instead of adding one.
      out.At(*file, file->Data().size(), Severity::kError,
             file->EndedByMark() ? "byte 26, the end-of-file mark, ends the data inside " + field +
                                       "; delete it" + suffix
                                 : "the last line has no line end, so " + field +
                                       " never ends; end the line with Enter" + suffix);
    }
    struct Colour {
      size_t field;
      int16_t highest;
      std::string_view note;
    };
    // Field numbers count from 1, as the messages give them, and are lowered by one to index the
    // scan.
    for (const Colour& colour :
         {Colour{resume::kForegroundField, pc::kHighestForeground, " (16 and above blink)"},
          Colour{resume::kBackgroundField, pc::kHighestBackground, ""}}) {
      // A colour whose field the scan did not complete has no text to judge.
      if (scan.Count() < colour.field) continue;
      const PlacedField placed = scan.Field(colour.field - 1);
      const std::string name = "field " + std::to_string(colour.field) + " (" +
                               std::string(resume::kConfigFieldNames[colour.field]) + ")";
      const int16_t value = resume::FieldNumber(placed.text);
      // Has to come before the range test: a text such as "yellow" counts as 0, which is in range,
      // and would otherwise pass without a word.
      if (!resume::HoldsNumber(placed.text)) {
        out.At(*file, placed.place.start, Severity::kWarning,
               name + " holds no number, so it counts as 0 (black)");
      } else if (value < 0 || value > colour.highest) {
        // With a highest value of 31, 31 passes and 32 is an error. The `true` makes the ending
        // say that the backdrop is already drawn when the viewer stops.
        out.At(*file, placed.place.start, Severity::kError,
               name + " is " + std::to_string(value) + ", outside 0 to " +
                   std::to_string(colour.highest) + std::string(colour.note) +
                   ViewerEndsAtStartUp(pc::kIllegalFunctionCall, true));
      }
    }
    // Index 8 is the ninth field, the first one without effect; a single warning there covers all
    // that follow.
    if (scan.Count() > 8) {
      out.At(*file, scan.Field(8).place.start, Severity::kWarning,
             "fields after the eighth have no effect");
    }
  }
  // Runs for a file that could not be opened too, as its error is in `out`.
  out.MoveInto(all);
}

// The fields the whole resume should repeat, of the record a window shows.
struct FactField {
  resume::ResumePart part;
  size_t index;
  bool telephone;
};
// Indexes count from 0 within one record: 0 is the name, 5 and 6 are the home and work telephone.
// The employer's entry applies to each work file in turn, so four files give up to four facts.
constexpr FactField kFactFields[] = {
    {resume::ResumePart::kPersonal, 0, false},
    {resume::ResumePart::kPersonal, 5, true},
    {resume::ResumePart::kPersonal, 6, true},
    {resume::ResumePart::kWork, 0, false},
};

// Only a file the viewer shows without fail has a record to compare.
void CollectFacts(const SectionSchema& section, const pc::DataFile& file, const FieldScan& scan,
                  size_t passes, const FileFindings& out, std::vector<Fact>& facts) {
  // The test for no passes also guards the subtraction below, which would wrap round to a huge
  // index.
  if (out.HasError() || passes == 0) return;
  // The window ends up showing the last record, so its fields are the ones compared. Two passes of
  // 10 fields start it at index 10, the eleventh field.
  const size_t first = (passes - 1) * section.FieldsPerPass();
  for (const FactField& fact : kFactFields) {
    if (fact.part != section.part) continue;
    const PlacedField field = scan.Field(first + fact.index);
    // The facts are compared after other files have been opened, so text and place are taken while
    // this file is still open.
    facts.push_back({section.field_names[fact.index], std::string(field.text), file.Name(),
                     file.PlaceOf(field.place.start), fact.telephone});
  }
}

// Checks the section files in the order of their schemas and returns the facts that the whole
// resume is compared with afterwards. The first work file has to come before the later ones, as
// its record count is the measure for them.
std::vector<Fact> CheckSectionFiles(pc::DosFiles& files, pc::FileSystem& directory, Findings& all) {
  std::vector<Fact> facts;
  // How many records the viewer reads from each later work file: as many as resume$.wk1 holds.
  std::optional<size_t> work_passes;
  for (const SectionSchema& section : SectionSchemas()) {
    const bool later_work_file =
        section.part == resume::ResumePart::kWork && section.dos_name != resume::kWorkFiles[0];
    FileFindings out(FileNameFor(files, section.dos_name));
    SubstitutionTally substitutions;
    pc::DataFile* file =
        OpenChecked(files, directory, section.dos_name, section.part,
                    Counted(section.FieldsPerPass(), "field") + ": " + SectionContents(section),
                    out, substitutions);
    if (file != nullptr) {
      ReportSubstitutions(*file, substitutions, out);
      const FieldScan scan(*file);
      const size_t passes =
          CheckSectionFile(section, *file, scan, later_work_file ? work_passes : std::nullopt, out);
      if (section.dos_name == resume::kWorkFiles[0]) work_passes = passes;
      CollectFacts(section, *file, scan, passes, out, facts);
    }
    out.MoveInto(all);
  }
  return facts;
}

// Measured as the console writes the line from the frame's text column, where a tab runs to the
// next multiple of eight.
void CheckWholeResumeLine(std::string_view line, pc::TextPlace place, FileFindings& out) {
  // Columns count from 1, and tab stops are those that leave 1 when divided by 8: a tab in column
  // 3 leads to 9, and one in column 9 leads to 17, since the loop moves at least one column.
  int column = resume::kWholeResumeTextColumn;
  bool reported_width = false;
  for (size_t at = 0; at < line.size(); ++at) {
    const auto byte = static_cast<uint8_t>(line[at]);
    const pc::TextPlace here{place.line, place.column + static_cast<int>(at)};
    if (byte == '\t') {
      do ++column;
      while (column % 8 != 1);
    } else if (byte == 7) {
      // This byte and those of the next branch take no room on the screen, so `column` stays as it
      // is.
      out.Add(Series::kByteInLine, here, Severity::kWarning,
              [] { return "byte 7 rings the bell instead of showing; delete it"; });
    } else if (byte == 11 || byte == 12 || (byte >= 28 && byte <= 31)) {
      out.Add(Series::kByteInLine, here, Severity::kWarning,
              [&] { return "byte " + std::to_string(byte) + " is not shown; delete it"; });
    } else {
      // These bytes do show as a character, so they are reported and still counted as one column.
      // Byte 0 looks like a space, which a quoted glyph would not make clear.
      if (byte < 32 || byte == 127) {
        out.Add(Series::kByteInLine, here, Severity::kWarning, [&] {
          return "byte " + std::to_string(byte) + " shows as " +
                 (byte == 0 ? std::string("a blank") : GlyphOf(byte)) + "; delete it";
        });
      }
      ++column;
    }
    const int width = column - resume::kWholeResumeTextColumn;
    // Reports a line once, at the first character past the frame: with room for 76, a line of 80
    // letters is reported at column 77.
    if (width > static_cast<int>(resume::kWholeResumeLineWidth) && !reported_width) {
      reported_width = true;
      // Runs on to the end of the line on a copy of the column, so the message can give the full
      // width while the outer loop still looks for control bytes in the rest.
      int total = column;
      for (size_t rest = at + 1; rest < line.size(); ++rest) {
        if (line[rest] == '\t') {
          do ++total;
          while (total % 8 != 1);
        } else {
          ++total;
        }
      }
      const int line_width = total - resume::kWholeResumeTextColumn;
      out.Add(Series::kWideLine, here, Severity::kWarning, [&] {
        return "the line is " + std::to_string(line_width) + " columns wide, " +
               std::to_string(line_width - static_cast<int>(resume::kWholeResumeLineWidth)) +
               " more than the " + std::to_string(resume::kWholeResumeLineWidth) +
               " inside the browser's frame, so it runs over the border; shorten it";
      });
    }
  }
}

// The browser's own reader gives the lines; each is measured as the console writes it from the
// frame's text column, where a tab runs to the next multiple of eight.
void CheckWholeResumeFile(pc::DosFiles& files, pc::FileSystem& directory,
                          const std::vector<Fact>& facts, Findings& all) {
  FileFindings out(FileNameFor(files, resume::kWholeResumeFile));
  SubstitutionTally substitutions;
  pc::DataFile* file = OpenChecked(
      files, directory, resume::kWholeResumeFile, resume::ResumePart::kWhole,
      "the whole resume as plain text, at most 63 lines of 76 characters", out, substitutions);
  if (file != nullptr) {
    ReportSubstitutions(*file, substitutions, out);
    std::string line;
    int entry = 0;
    int first_unshown = 0;
    int last_unshown = 0;
    pc::TextPlace unshown_place;
    WholeResumeText text;
    for (;;) {
      // Taken before the line is read, as reading moves the offset past it.
      const size_t start = file->Offset();
      // Read without a limit on length, so the message below can give the real length; the cut to
      // what the browser keeps is made afterwards.
      if (!file->ReadLine(line, std::string::npos)) break;
      text.AddLine(line);
      ++entry;
      const pc::TextPlace place = file->PlaceOf(start);
      // Lines past the last page are not measured. Blank ones do not start or end the reported
      // range, so trailing blank lines bring no warning, but one between two lines of text lies
      // within the range.
      if (static_cast<size_t>(entry) > resume::kWholeResumeShownLines) {
        if (!line.empty() && first_unshown == 0) {
          first_unshown = entry;
          unshown_place = place;
        }
        if (!line.empty()) last_unshown = entry;
        continue;
      }
      if (line.size() > resume::kResumeLineLength) {
        out.Add(Series::kLongLine, place, Severity::kWarning, [&] {
          return "the line holds " + Counted(line.size(), "character") +
                 "; the browser keeps the first 255, so shorten it";
        });
        // Only what the browser keeps is measured for width. The message above was already made
        // inside Add, so it still gives the full length.
        line.resize(resume::kResumeLineLength);
      }
      CheckWholeResumeLine(line, place, out);
    }
    if (first_unshown != 0) {
      const std::string which = first_unshown == last_unshown
                                    ? "line " + std::to_string(first_unshown) + " is"
                                    : "lines " + std::to_string(first_unshown) + " to " +
                                          std::to_string(last_unshown) + " are";
      out.At(unshown_place, Severity::kWarning,
             which + " on no page: the browser shows the first " +
                 std::to_string(resume::kWholeResumeShownLines) +
                 " lines, so shorten the "
                 "resume");
    }
    // Waits until every line is in `text`, since a fact may stand on any of them.
    ReportMissingFacts(facts, text, out);
  }
  out.MoveInto(all);
}

// What a career-import stopped part way leaves: until the next import completes or undoes it,
// the files may be part the old set and part the new, which no one should read or publish.
void CheckForStoppedImport(pc::FileSystem& directory, Findings& all) {
  // These entries are none of the resume's own files, so their errors go straight into the list,
  // ahead of every file's findings.
  for (const std::string& name : directory.ListNames()) {
    if (name.starts_with(resume::kImportStagingPrefix))
      all.push_back({name, 0, 0, Severity::kError,
                     "left by a career-import that was stopped part way, so the resume's files "
                     "may be part old and part new; run career-import RESUME.json -o DIR "
                     "--force into this directory again, which first completes or undoes the "
                     "stopped one"});
  }
}

}  // namespace

Findings CheckResume(pc::FileSystem& directory) {
  pc::DosFiles files(directory);
  Findings all;
  // The order of these calls is the order of the findings, and the section files have to come
  // before the whole resume, which is compared with their facts.
  CheckForStoppedImport(directory, all);
  CheckSettingsFile(files, directory, all);
  const std::vector<Fact> facts = CheckSectionFiles(files, directory, all);
  CheckWholeResumeFile(files, directory, facts, all);
  files.CloseAll();
  return all;
}

}  // namespace check
