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
#include "host/written_files.h"
#include "pc/run_time_error.h"
#include "publish/page.h"
#include "publish/preview_files.h"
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
    messages << check::FormatFinding(finding, request.resume.string(), request.charset) << "\n";
}

// The browser program's files are the build's own; one missing means it was not built.
std::string ReadWebFile(const fs::path& directory, std::string_view name) {
  const fs::path path = directory / name;
  struct stat info {};
  std::ifstream in(path, std::ios::binary);
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !in)
    throw host::WriteFailure(
        "the browser program is not in " + directory.string() + " (no " + std::string(name) +
        "): build it with em++ installed, or name its directory with --web-dir");
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) throw host::WriteFailure("cannot read " + path.string());
  return bytes;
}

std::string Manifest(const SiteResume& resume) {
  nlohmann::json names = nlohmann::json::array();
  for (const SiteFile& file : resume.files) names.push_back(file.name);
  return nlohmann::json{{"files", names}}.dump() + "\n";
}

std::vector<SiteEntry> SiteEntries(const SiteResume& resume, const PublishRequest& request) {
  const fs::path& web = request.web_directory;
  std::vector<SiteEntry> entries;
  std::vector<Placeholder> values = {
      {"TITLE", HtmlEscaped(resume.title)},
      {"RESUME_TEXT", HtmlEscaped(resume.text)},
      {"PREVIEW", request.preview ? PreviewElement(*request.preview) : std::string()}};
  if (request.preview) {
    entries.push_back({std::string(kPreviewScript), PreviewScriptText()});
    entries.push_back({std::string(kPreviewVersion), PreviewVersionText(*request.preview)});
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
    throw host::WriteFailure((web / kPageTemplate).string() + ": " + error.what());
  }
  entries.push_back({std::string(kManifest), Manifest(resume)});
  for (const SiteFile& file : resume.files) entries.push_back({file.name, file.contents});
  return entries;
}

// The site's resume files, read back as the browser program will read them.
std::vector<std::string> CheckStagedResume(const fs::path& staged) {
  host::NamedDirectory on_disk(staged.string());
  std::vector<std::string> errors;
  for (const check::Finding& finding : check::CheckResume(on_disk)) {
    if (finding.kind == check::Severity::kError) errors.push_back(check::FormatFinding(finding));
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
    throw host::WriteFailure(site.string() + " holds the resume " + resume.string() +
                             "; write the site somewhere else");
}

}  // namespace

PublishStatus RunPublish(const PublishRequest& request, std::ostream& messages) {
  try {
    struct stat info {};
    if (stat(request.resume.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      throw host::WriteFailure(request.resume.string() + ": not a directory");
    CheckApart(request.resume, request.site);
    const ExistingSite existing = request.force ? ExistingSite::kReplace : ExistingSite::kRefuse;
    CheckSitePlace(request.site, existing);
    host::NamedDirectory directory(request.resume.string());
    const check::Findings findings = check::CheckResume(directory);
    PrintFindings(messages, findings, request);
    if (check::ErrorCount(findings) > 0) {
      std::string summary = check::Summary(findings);
      if (summary.ends_with('.')) summary.pop_back();
      throw host::WriteFailure(summary + "; nothing was written");
    }
    const SiteResume resume = ReadSiteResume(directory);
    PrintFindings(messages, resume.changes, request);
    WriteSite(request.site, SiteEntries(resume, request), existing, CheckStagedResume);
  } catch (const host::WriteFailure& failure) {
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
