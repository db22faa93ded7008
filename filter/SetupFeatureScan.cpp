#include "SetupFeatureScan.hpp"

#include <cstring>

namespace orv {

void SetupFeatureScan::feed(std::string_view bytes) {
    while (!done_ && !bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        const std::size_t lineEnd =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                  : bytes.size();
        if (!skipping_) {
            const std::size_t room = kHeadLength - head_.size();
            head_.append(bytes.data(), std::min(room, lineEnd));
            if (lineEnd > room) skipping_ = true;
        }
        if (!found) return;
        endLine();
        bytes.remove_prefix(lineEnd + 1);
    }
}

void SetupFeatureScan::endLine() {
    std::string_view line(head_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("%%EndSetup") || line.starts_with("%%Page:")) done_ = true;
    constexpr std::string_view kFeature = "%%BeginFeature: *";
    if (!skipping_ && line.starts_with(kFeature)) {
        line.remove_prefix(kFeature.size());
        const std::size_t space = line.find(' ');
        if (space != std::string_view::npos && space > 0) {
            std::string_view choice = line.substr(space + 1);
            choice = choice.substr(0, choice.find_first_of(" \t"));
            if (!choice.empty()) choices_.emplace(std::string(line.substr(0, space)), choice);
        }
    }
    head_.clear();
    skipping_ = false;
}

std::optional<std::string> SetupFeatureScan::choiceOf(std::string_view option) const {
    auto it = choices_.find(option);
    if (it == choices_.end()) return std::nullopt;
    return it->second;
}

} // namespace orv
