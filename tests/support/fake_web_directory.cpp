/*
 * Writes a page template and one file per entry of publish::kWebFiles into a directory.
 */
#include "support/fake_web_directory.h"

#include <fstream>
#include <string>

#include "publish/web_files.h"

namespace testing_support {

void MakeFakeWebDirectory(const std::filesystem::path& directory) {
  std::filesystem::create_directory(directory);
  // The temporary stream closes, and so flushes, at the end of the statement.
  std::ofstream(directory / publish::kPageTemplate, std::ios::binary) << kFakePageTemplate;
  for (const publish::WebFile& file : publish::kWebFiles)
    std::ofstream(directory / file.name, std::ios::binary) << "the bytes of " << file.name << "\n";
}

}  // namespace testing_support
