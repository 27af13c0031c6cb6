// career-publish: a resume directory in, a static web site that shows it out.
#include <iostream>
#include <string>
#include <vector>

#include "publish/command_line.h"
#include "publish/web_files.h"

int main(int argc, char** argv) {
  return publish::RunCareerPublish(std::vector<std::string>(argv, argv + argc),
                                   publish::DefaultWebDirectory(), std::cout, std::cerr);
}
