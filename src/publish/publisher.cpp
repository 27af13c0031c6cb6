#include "publish/publisher.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/resume_checker.h"
#include "host/current_directory.h"
#include "host/failures.h"
#include "pc/dos_files.h"
#include "pc/run_time_error.h"
#include "publish/index_page.h"
#include "publish/reload_files.h"
#include "publish/screen_image.h"
#include "publish/site_resume.h"
#include "publish/site_writer.h"
#include "publish/web_files.h"
#include "resume/file_names.h"
#include "resume/resume_parts.h"
#include "show/section_show.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "career-publish";

void Say(std::ostream& messages, std::string_view line, pc::MessageCharset charset) {
  messages << pc::EscapedForMessage(line, charset) << "\n";
}

void PrintFindings(std::ostream& messages, const check::Findings& findings,
                   const PublishRequest& request) {
  for (const check::Finding& finding : findings)
    messages << check::FormatFinding(finding, request.resume.string(), request.charset) << "\n";
}

// The web program's files are the build's own; one missing means it was not built.
std::string ReadWebFile(const fs::path& directory, std::string_view name) {
  const fs::path path = directory / name;
  struct stat info {};
  std::ifstream in(path, std::ios::binary);
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !in)
    throw host::ReadFailure(
        "the web program is not in " + directory.string() + " (no " + std::string(name) +
        "): build it with em++ installed, or name its directory with --web-dir");
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) throw host::ReadFailure("cannot read " + path.string());
  return bytes;
}

// What the page loads; the site writer adds its record of the site's files.
nlohmann::json Manifest(const SiteResume& resume) {
  nlohmann::json names = nlohmann::json::array();
  for (const SiteFile& file : resume.files) names.push_back(file.name);
  return nlohmann::json{{"files", names}};
}

// The screen a reader meets the resume's owner on, drawn as the page draws it: the program's own
// personal window, run headless, in the web build's own glyphs.
std::string PreviewImage(pc::FileSystem& directory, const fs::path& web) {
  const show::ShownScreens shown = show::RunScreens(directory, resume::ResumePart::kPersonal);
  if (shown.screens.empty())
    throw host::ReadFailure("the personal window cannot be shown for the preview image: " +
                            shown.failure);
  try {
    const GlyphSheet glyphs = GlyphSheet::FromPng(ReadWebFile(web, kGlyphSheet));
    return EncodePng(DrawScreen(shown.screens.front(), glyphs));
  } catch (const ImageError& error) {
    throw host::ReadFailure((web / kGlyphSheet).string() + ": " + error.what());
  }
}

std::vector<SiteEntry> SiteEntries(const SiteResume& resume, const PublishRequest& request,
                                   pc::FileSystem& directory) {
  const fs::path& web = request.web_directory;
  std::vector<SiteEntry> entries;
  std::optional<PublicPlace> place;
  if (!request.site_address.empty()) place = PublicPlace{request.site_address, kPreviewImage};
  std::vector<Placeholder> values =
      PagePlaceholders({resume.title, resume.description, resume.text}, place);
  values.push_back(
      {"RELOAD", request.reload_version ? ReloadElement(*request.reload_version) : std::string()});
  if (request.reload_version) {
    entries.push_back({std::string(kReloadScript), ReloadScriptText()});
    entries.push_back({std::string(kReloadVersion), ReloadVersionText(*request.reload_version)});
  }
  const std::string page = ReadWebFile(web, kPageTemplate);
  for (const WebFile& file : kWebFiles) {
    std::string contents = ReadWebFile(web, file.name);
    std::string name = file.hashed ? HashedName(file.name, contents) : std::string(file.name);
    if (!file.placeholder.empty()) values.push_back({file.placeholder, HtmlEscaped(name)});
    entries.push_back({std::move(name), std::move(contents)});
  }
  try {
    entries.push_back({std::string(kPageTemplate), FilledTemplate(page, values)});
  } catch (const TemplateError& error) {
    throw host::ReadFailure((web / kPageTemplate).string() + ": " + error.what());
  }
  entries.push_back({std::string(kPreviewImage), PreviewImage(directory, web)});
  for (const SiteFile& file : resume.files) entries.push_back({file.name, file.contents});
  return entries;
}

// The site's resume files, read back as the web program will read them.
std::vector<std::string> CheckStagedResume(const fs::path& staged) {
  host::NamedDirectory on_disk(staged.string());
  std::vector<std::string> errors;
  for (const check::Finding& finding : check::CheckResume(on_disk)) {
    // Lesser findings are dropped here; an empty list means that the staged copy has no errors.
    if (finding.kind == check::Severity::kError) errors.push_back(check::FormatFinding(finding));
  }
  return errors;
}

// Publishing into the resume's own directory, or into one that holds it, would replace the
// resume itself.
void CheckApart(const fs::path& resume, const fs::path& site) {
  const auto where = [](const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error)
      throw host::ReadFailure("cannot tell where " + path.string() + " is: " + error.message());
    return canonical;
  };
  const fs::path from = where(resume);
  const fs::path to = where(site);
  const auto [end, unused] = std::mismatch(to.begin(), to.end(), from.begin(), from.end());
  if (end == to.end())
    throw host::Refusal(site.string() + " holds the resume " + resume.string() +
                        "; write the site somewhere else");
}

// A resume file that is a link, or a name of a file that has others, may be a file from
// anywhere (a private key, a password file) that a resume from someone else brings in: refused
// unless the user says to follow it. A directory, a device or a pipe is never a resume file.
void CheckOwnFiles(const PublishRequest& request, pc::FileSystem& directory) {
  const pc::DosFiles files(directory);
  std::vector<std::string> refused;
  for (const std::string_view dos_name : resume::kResumeFiles) {
    const std::string name = files.FindOnDisk(dos_name);
    if (name.empty()) continue;
    const fs::path path = request.resume / name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;  // gone: the checker says so
    if (S_ISLNK(info.st_mode)) {
      if (request.follow_links) continue;
      std::error_code error;
      const fs::path target = fs::read_symlink(path, error);
      refused.push_back(path.string() + " is a symbolic link to " +
                        (error ? "a place that cannot be read" : target.string()) +
                        "; give --follow-links to publish what it points to");
    } else if (!S_ISREG(info.st_mode)) {
      refused.push_back(path.string() + " is not a regular file");
    } else if (info.st_nlink > 1 && !request.follow_links) {
      refused.push_back(path.string() + " has " + std::to_string(info.st_nlink) +
                        " names (hard links), so it may be a file from elsewhere; give "
                        "--follow-links to publish it");
    }
  }
  if (!refused.empty()) {
    refused.push_back("nothing was written");
    throw host::Refusal(refused);
  }
}

}  // namespace

PublishStatus RunPublish(const PublishRequest& request, std::ostream& messages) {
  try {
    struct stat info {};
    if (stat(request.resume.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      throw host::ReadFailure(request.resume.string() + ": not a directory");
    CheckApart(request.resume, request.site);
    const ExistingSite existing = request.force ? ExistingSite::kReplace : ExistingSite::kRefuse;
    CheckSitePlace(request.site, existing);
    // The files are checked for links by name first, for a message that names each; opening
    // refuses one all the same, should it become a link after that.
    host::NamedDirectory directory(request.resume.string(), request.follow_links
                                                                ? host::LinkedFiles::kOpened
                                                                : host::LinkedFiles::kRefused);
    CheckOwnFiles(request, directory);
    const check::Findings findings = check::CheckResume(directory);
    PrintFindings(messages, findings, request);
    if (check::ErrorCount(findings) > 0) {
      std::string summary = check::Summary(findings);
      if (summary.ends_with('.')) summary.pop_back();
      throw host::Refusal(summary + "; nothing was written");
    }
    const SiteResume resume = ReadSiteResume(directory);
    PrintFindings(messages, resume.changes, request);
    const std::vector<std::string> notes =
        WriteSite(request.site, SiteEntries(resume, request, directory), Manifest(resume), existing,
                  CheckStagedResume);
    for (const std::string& note : notes)
      Say(messages, std::string(kProgram) + ": " + note, request.charset);
    // A preview is only ever seen here, where a public address means nothing.
    if (request.site_address.empty() && !request.reload_version)
      Say(messages,
          std::string(kProgram) +
              ": note: without --url the page has no canonical link, and a shared link previews "
              "without its image; give --url with the site's public address to have them",
          request.charset);
  } catch (const host::ToolFailure& failure) {
    for (const std::string& line : failure.Lines())
      Say(messages, std::string(kProgram) + ": error: " + line, request.charset);
    return PublishStatus::kNothingWritten;
  } catch (const pc::RunTimeError& error) {
    Say(messages, std::string(kProgram) + ": error: " + error.what() + "; nothing was written",
        request.charset);
    return PublishStatus::kNothingWritten;
  } catch (const std::exception& error) {
    Say(messages, std::string(kProgram) + ": error: " + error.what(), request.charset);
    return PublishStatus::kNothingWritten;
  }
  return PublishStatus::kWritten;
}

}  // namespace publish
