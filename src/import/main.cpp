// career-import: a JSON Resume file in, a Career Reader resume directory out.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "host/message_charset.h"
#include "import/command_line.h"
#include "import/reader_verifier.h"

int main(int argc, char** argv) {
  const pc::MessageCharset charset = host::LocaleMessageCharset();
  try {
    // Until the resume checker of career-reader --check is a library the importer can call, the
    // written files are read back with the viewer's own readers.
    return import_resume::RunCareerImport(std::vector<std::string>(argv, argv + argc),
                                          import_resume::CheckWrittenFiles, std::cout, std::cerr,
                                          charset);
  } catch (const std::bad_alloc&) {
    // Even the command line may not fit in memory; this message needs none.
    std::fputs("career-import: error: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::cerr << "career-import: error: " << pc::EscapedForMessage(failure.what(), charset) << "\n";
  }
  return 1;
}
