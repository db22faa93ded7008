#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace orv {

// Sends the page only what changed, and never a change of one view as a patch
// of another. The page holds one tree per slot ("panel", "modal"); the differ
// keeps, per slot, the key of the view the page holds and the nodes it was
// sent. A diff goes out only when the key is the one the page holds and the
// tree has the same shape; a new key (another tab, another printer, another
// window), a new shape or a forced answer sends the whole tree.
class TreeDiffer {
  public:
    // {"key": viewKey, "full": bool, "nodes": [...]}
    nlohmann::json diff(const std::string& slot, const std::string& viewKey,
                        const nlohmann::json& nodes, bool forceFull);
    // The page holds nothing in that slot any more (the view went away).
    void clear(const std::string& slot) { last_.erase(slot); }
    void forget() { last_.clear(); }

  private:
    struct Sent {
        std::string key;
        nlohmann::json nodes;
    };
    std::map<std::string, Sent> last_;
};

} // namespace orv
