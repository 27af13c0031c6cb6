#include "publish/publisher.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check/resume_checker.h"
#include "host/current_directory.h"
#include "pc/run_time_error.h"
#include "publish/page.h"
#include "publish/site_resume.h"
#include "publish/site_writer.h"
#include "publish/web_files.h"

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
    messages << check::FormatFinding(finding, request.Resume.string(), request.Charset) << "\n";
}

// The browser program's files are the build's own; one missing means it was not built.
std::string ReadWebFile(const fs::path& directory, std::string_view name) {
  const fs::path path = directory / name;
  struct stat info {};
  std::ifstream in(path, std::ios::binary);
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !in)
    throw WriteFailure("the browser program is not in " + directory.string() + " (no " +
                       std::string(name) +
                       "): build it with em++ installed, or name its directory with --web-dir");
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) throw WriteFailure("cannot read " + path.string());
  return bytes;
}

std::string Manifest(const SiteResume& resume) {
  nlohmann::json names = nlohmann::json::array();
  for (const SiteFile& file : resume.Files) names.push_back(file.Name);
  return nlohmann::json{{"files", names}}.dump() + "\n";
}

std::vector<SiteEntry> SiteEntries(const SiteResume& resume, const fs::path& web) {
  std::vector<SiteEntry> entries;
  std::vector<Placeholder> values = {{"TITLE", HtmlEscaped(resume.Title)},
                                     {"RESUME_TEXT", HtmlEscaped(resume.Text)}};
  const std::string page = ReadWebFile(web, kPageTemplate);
  for (const WebFile& file : kWebFiles) {
    std::string contents = ReadWebFile(web, file.Name);
    std::string name = file.Hashed ? HashedName(file.Name, contents) : std::string(file.Name);
    if (!file.Placeholder.empty()) values.push_back({file.Placeholder, HtmlEscaped(name)});
    entries.push_back({std::move(name), std::move(contents)});
  }
  try {
    entries.push_back({std::string(kPageTemplate), FilledTemplate(page, values)});
  } catch (const TemplateError& error) {
    throw WriteFailure((web / kPageTemplate).string() + ": " + error.what());
  }
  entries.push_back({std::string(kManifest), Manifest(resume)});
  for (const SiteFile& file : resume.Files) entries.push_back({file.Name, file.Contents});
  return entries;
}

// The site's resume files, read back as the browser program will read them.
std::vector<std::string> CheckStagedResume(const fs::path& staged) {
  host::NamedDirectory on_disk(staged.string());
  std::vector<std::string> errors;
  for (const check::Finding& finding : check::CheckResume(on_disk)) {
    if (finding.Kind == check::Severity::Error) errors.push_back(check::FormatFinding(finding));
  }
  return errors;
}

// Publishing into the resume's own directory, or into one that holds it, would replace the
// resume itself.
void CheckApart(const fs::path& resume, const fs::path& site) {
  std::error_code error;
  const fs::path from = fs::weakly_canonical(resume, error);
  const fs::path to = fs::weakly_canonical(site, error);
  if (error) return;
  const auto [end, unused] = std::mismatch(to.begin(), to.end(), from.begin(), from.end());
  if (end == to.end())
    throw WriteFailure(site.string() + " holds the resume " + resume.string() +
                       "; write the site somewhere else");
}

}  // namespace

PublishStatus RunPublish(const PublishRequest& request, std::ostream& messages) {
  try {
    struct stat info {};
    if (stat(request.Resume.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      throw WriteFailure(request.Resume.string() + ": not a directory");
    CheckApart(request.Resume, request.Site);
    const ExistingSite existing = request.Force ? ExistingSite::Replace : ExistingSite::Refuse;
    CheckSitePlace(request.Site, existing);
    host::NamedDirectory directory(request.Resume.string());
    const check::Findings findings = check::CheckResume(directory);
    PrintFindings(messages, findings, request);
    if (check::ErrorCount(findings) > 0) {
      std::string summary = check::Summary(findings);
      if (summary.ends_with('.')) summary.pop_back();
      throw WriteFailure(summary + "; nothing was written");
    }
    const SiteResume resume = ReadSiteResume(directory);
    PrintFindings(messages, resume.Changes, request);
    WriteSite(request.Site, SiteEntries(resume, request.WebDirectory), existing, CheckStagedResume);
  } catch (const WriteFailure& failure) {
    for (const std::string& line : failure.Lines())
      Say(messages, std::string(kProgram) + ": error: " + line, request.Charset);
    return PublishStatus::NothingWritten;
  } catch (const pc::RunTimeError& error) {
    Say(messages, std::string(kProgram) + ": error: " + error.what() + "; nothing was written",
        request.Charset);
    return PublishStatus::NothingWritten;
  } catch (const std::exception& error) {
    Say(messages, std::string(kProgram) + ": error: " + error.what(), request.Charset);
    return PublishStatus::NothingWritten;
  }
  return PublishStatus::Written;
}

}  // namespace publish
