// One publication: a resume directory in, a site out. The resume is checked as --check checks
// it and refused with any error; its files are read as the viewer reads them, and the site
// (the page, the web program, the font, the manifest and the resume's files) is written
// whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "pc/message_text.h"

namespace publish {

struct PublishRequest {
  std::filesystem::path resume;
  std::filesystem::path site;
  std::filesystem::path web_directory;  // the web program's files
  bool force = false;                   // replace an empty directory, or a site this tool wrote
  // Publish a resume file that is a symbolic link, or has more names than one, as what it
  // points to; without, such a file is refused, as it may bring a file from elsewhere.
  bool follow_links = false;
  // The site's public address (SiteAddress), for the page's absolute tags; empty when not given.
  std::string site_address;
  // A served preview's version: its page reloads itself once the preview serves another.
  std::optional<unsigned> reload_version;
  // What the terminal reading the messages takes: the paths and file names they repeat are
  // written out where a terminal would act on them.
  pc::MessageCharset charset = pc::MessageCharset::kUtf8;
};

enum class PublishStatus { kWritten = 0, kNothingWritten = 1 };

// Warnings and errors go to `messages` (standard error): the checker's findings as --check
// prints them, the publisher's own as "career-publish: error: ..." lines, and what it did
// besides (leftovers of a stopped publish removed) as "career-publish: ..." lines.
PublishStatus RunPublish(const PublishRequest& request, std::ostream& messages);

}  // namespace publish
