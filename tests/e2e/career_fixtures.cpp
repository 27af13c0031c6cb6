// Scratch directories are made with mkdtemp, so tests running in parallel never share one.
#include "e2e/career_fixtures.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace e2e {

bool ScreenShows(const Screen& screen, std::string_view text) {
  return screen.Text().find(text) != std::string::npos;
}
namespace {

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "career-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void CopySampleResume(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(CAREER_SAMPLE_DIR)) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), directory / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

void WriteFile(const std::filesystem::path& directory, std::string_view name,
               std::string_view bytes) {
  std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (directory / name).string());
}

SessionOptions CareerReaderIn(const std::filesystem::path& directory) {
  SessionOptions options;
  options.command = {CAREER_BINARY};
  options.working_directory = directory;
  return options;
}

std::string CoverRegion(std::string_view picture, int top, int left, int bottom, int right,
                        char fill) {
  std::string covered;
  int row = 1;
  int column = 1;
  for (size_t i = 0; i < picture.size();) {
    if (picture[i] == '\n') {
      covered.push_back('\n');
      ++row;
      column = 1;
      ++i;
      continue;
    }
    const size_t length =
        std::min(Utf8SequenceLength(static_cast<unsigned char>(picture[i])), picture.size() - i);
    if (row >= top && row <= bottom && column >= left && column <= right)
      covered.push_back(fill);
    else
      covered.append(picture.substr(i, length));
    i += length;
    ++column;
  }
  return covered;
}

}  // namespace e2e
