// career-publish: a resume directory in, a static web site that shows it out.
#include <langinfo.h>

#include <clocale>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "publish/command_line.h"
#include "publish/web_files.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  const publish::Surroundings surroundings{
      publish::DefaultWebDirectory(),
      utf8 ? pc::MessageCharset::kUtf8 : pc::MessageCharset::kAscii};
  return publish::RunCareerPublish(std::vector<std::string>(argv, argv + argc), surroundings,
                                   std::cout, std::cerr);
}
