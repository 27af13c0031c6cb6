// career-import: a JSON Resume file in, a Career Reader resume directory out.
#include <iostream>
#include <string>
#include <vector>

#include "import/command_line.h"
#include "import/reader_verifier.h"

int main(int argc, char** argv) {
  // Until the resume checker of career-reader --check is a library the importer can call, the
  // written files are read back with the viewer's own readers.
  return import_resume::RunCareerImport(std::vector<std::string>(argv, argv + argc),
                                        import_resume::CheckWrittenFiles, std::cout, std::cerr);
}
