#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace orv {

// Sends the page only what changed: it keeps the last node list sent for each
// root and answers either the whole list ("full": true), when the page has
// not seen this root or the tree's shape changed, or only the nodes whose
// description differs.
class TreeDiffer {
  public:
    // {"key": key, "full": bool, "nodes": [...]}
    nlohmann::json diff(const std::string& key, const nlohmann::json& nodes, bool forceFull);
    void forget() { last_.clear(); }

  private:
    std::map<std::string, nlohmann::json> last_;
};

} // namespace orv
