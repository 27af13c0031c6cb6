// career-import: a JSON Resume file in, a Career Reader resume directory out.
#include <iostream>
#include <string>
#include <vector>

#include "import/command_line.h"
#include "import/importer.h"
#include "import/reader_verifier.h"

int main(int argc, char** argv) {
  using namespace import_resume;
  const Command command = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
  switch (command.Action) {
    case CommandAction::Help:
      std::cout << HelpText();
      return 0;
    case CommandAction::UsageError:
      std::cerr << "career-import: " << command.Problem << "\n" << kUsage << "\n";
      return 2;
    case CommandAction::Import:
      break;
  }
  // The resume checker of career-reader --check takes the place of this read-back once it is
  // a library the importer can call.
  const ImportStatus status = RunImport(command.Request, ReadBackWithViewerReaders, std::cerr);
  return static_cast<int>(status);
}
