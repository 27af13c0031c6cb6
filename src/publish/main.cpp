// career-publish: a resume directory in, a static web site that shows it out.
#include <iostream>
#include <string>
#include <vector>

#include "host/message_charset.h"
#include "publish/command_line.h"
#include "publish/web_files.h"

int main(int argc, char** argv) {
  const publish::Surroundings surroundings{publish::DefaultWebDirectory(),
                                           host::LocaleMessageCharset()};
  return publish::RunCareerPublish(std::vector<std::string>(argv, argv + argc), surroundings,
                                   std::cout, std::cerr);
}
