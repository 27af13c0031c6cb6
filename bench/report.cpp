#include "report.h"

namespace bench {

std::string RenderReport(const nlohmann::json& earlier, const nlohmann::json* later) {
  (void)later;
  return earlier.dump(1);
}

}  // namespace bench
