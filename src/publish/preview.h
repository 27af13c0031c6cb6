// career-publish --serve: the resume published into a temporary site of its own and served from
// this machine, published again whenever one of its files changes (the page reloads itself),
// until an ending signal, when the temporary site is removed.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "publish/publisher.h"

namespace publish {

struct ServeAddress {
  std::string host = "127.0.0.1";  // only this machine unless another address is given
  int port = 0;                    // 0: any free port
};

// "[ADDRESS:]PORT": "8000", "0.0.0.0:8000", "localhost:8000", "[::1]:8000"; nothing for any
// other text (an IPv6 address without its brackets, a port that is no number up to 65535).
std::optional<ServeAddress> ParseServeAddress(std::string_view text);

// "http://127.0.0.1:8000/", "http://[::1]:8000/".
std::string AddressUrl(std::string_view host, int port);

// Serves until an ending signal, then ends the process as that signal ends it; gives an exit
// status only when it could not start (1: the address cannot be taken, or the resume cannot be
// published).
int RunPreview(const PublishRequest& request, const ServeAddress& address, std::ostream& out,
               std::ostream& err);

}  // namespace publish
