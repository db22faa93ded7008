/*
 * Compares a slot's new nodes with those last sent, position by position, and answers with the
 * whole list or just the nodes that differ.
 */
#include "TreeDiffer.hpp"

namespace orv {

nlohmann::json TreeDiffer::diff(const std::string& slot, const std::string& viewKey,
                                const nlohmann::json& nodes, bool forceFull) {
    auto previous = last_.find(slot);
    bool patchable = !forceFull && previous != last_.end() && previous->second.key == viewKey &&
                     previous->second.nodes.size() == nodes.size();
    // The equal sizes checked above let both lists be indexed with the same i.
    for (std::size_t i = 0; patchable && i < nodes.size(); ++i)
        patchable = previous->second.nodes[i]["id"] == nodes[i]["id"] &&
                    previous->second.nodes[i]["kind"] == nodes[i]["kind"];
    nlohmann::json answer = {{"key", viewKey}, {"full", !patchable}};
    if (!patchable) {
        answer["nodes"] = nodes;
    } else {
        nlohmann::json changed = nlohmann::json::array();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (previous->second.nodes[i] != nodes[i]) changed.push_back(nodes[i]);
        answer["nodes"] = std::move(changed);
    }
    // Stored last, since `previous` points at this entry: replaced earlier, the nodes would be
    // compared with themselves.
    last_[slot] = {viewKey, nodes};
    return answer;
}

} // namespace orv
