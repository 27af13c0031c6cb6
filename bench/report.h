// The tables of docs/performance.md from the benchmark's samples: medians and spreads beside
// the least, the ratio and the target, Career Reader before and after beside its peers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace bench {

// `later` (may be null) is a later run: its Career Reader figures fill the "after" column and
// its peers' figures are shown, since the peers were measured in the same run as it.
std::string RenderReport(const nlohmann::json& earlier, const nlohmann::json* later);

}  // namespace bench
