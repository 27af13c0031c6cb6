// The resume as a site holds it. Each of the ten files is read with the viewer's own readers
// (UTF-8 turned into code page 437, either line end) and written back in code page 437 with DOS
// line ends, field by field through the resume's field writer and the whole resume line by
// line, so the web program reads from them exactly what the viewer reads from the
// originals and needs no Unicode tables of its own. Only the fields the viewer keeps go in:
// what it reads and never shows stays with the original.
#pragma once

#include <string>
#include <vector>

#include "check/findings.h"
#include "pc/file_system.h"

namespace publish {

struct SiteFile {
  std::string name;  // the program's own name for it (resume/file_names.h)
  std::string contents;
};

struct SiteResume {
  std::vector<SiteFile> files;  // the ten files, in the order a reader meets them
  // The page's own text, in UTF-8 from the files' own text (so a letter code page 437 lacks is
  // kept) where a file is UTF-8, and from their code page 437 glyphs where it is not.
  std::string title;        // the personal window's name line, in one line; "Resume" if blank
  std::string description;  // the objective's lines in one line; failing that, from the title
  std::string text;         // every line of the whole resume, each ended by a line feed
  check::Findings changes;  // fields the site's files cannot hold as the viewer reads them
};

// Reads a checked resume; a reader's run-time error (a file gone since the check) passes through.
SiteResume ReadSiteResume(pc::FileSystem& directory);

}  // namespace publish
