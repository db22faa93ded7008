/*
 * Compares a root's node list with the one last returned for the same key, and remembers the new
 * list as the base for the next call.
 */
#include "TreeDiffer.hpp"

namespace orv {

nlohmann::json TreeDiffer::diff(const std::string& key, const nlohmann::json& nodes,
                                bool forceFull) {
    auto previous = last_.find(key);
    bool sameShape = previous != last_.end() && previous->second.size() == nodes.size();
    // Nodes are paired by position, so a reordered list counts as a new shape.
    for (std::size_t i = 0; sameShape && i < nodes.size(); ++i)
        sameShape = previous->second[i]["id"] == nodes[i]["id"] &&
                    previous->second[i]["kind"] == nodes[i]["kind"];
    nlohmann::json answer = {{"key", key}, {"full", forceFull || !sameShape}};
    if (forceFull || !sameShape) {
        answer["nodes"] = nodes;
    } else {
        nlohmann::json changed = nlohmann::json::array();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (previous->second[i] != nodes[i]) changed.push_back(nodes[i]);
        answer["nodes"] = std::move(changed);
    }
    // Stored in full even after a partial answer.
    last_[key] = nodes;
    return answer;
}

} // namespace orv
