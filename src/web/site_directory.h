// The resume's directory in the web page: the files the page fetched from the site before the
// program started, held in memory under the names the site gives them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_system.h"
#include "web/page.h"

namespace web {

class SiteDirectory final : public pc::FileSystem {
 public:
  // The files `page` fetched; a name it gives twice holds the later bytes.
  static SiteDirectory Fetched(Page& page);
  void Add(std::string name, std::string bytes);

  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;

 private:
  std::map<std::string, std::string, std::less<>> files_;  // in byte order of their names
};

}  // namespace web
