/*
 * Calls the matching handlers directly from post, in the order they were registered. posting_
 * counts the posts under way, nested ones included. While it is above zero, removals only set a
 * flag, since erasing would shift the entries that a post is walking by index; the outermost post
 * erases them at its end.
 */
#include "NotificationCenter.hpp"

#include <algorithm>

namespace orv {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, std::string name, const void* sender,
                                     std::function<void()> handler) {
    // Wrapped to ignore the sender, so that one handler type is stored for both forms.
    addObserver(observer, std::move(name), sender,
                [handler = std::move(handler)](const void*) { handler(); });
}

void NotificationCenter::addObserver(const void* observer, std::string name, const void* sender,
                                     std::function<void(const void* sender)> handler) {
    observations_.push_back(Observation{observer, std::move(name), sender, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer) {
    for (auto& o : observations_)
        if (o.observer == observer) o.removed = true;
    if (posting_ == 0) std::erase_if(observations_, [](const auto& o) { return o.removed; });
}

void NotificationCenter::forgetSender(const void* sender) {
    for (auto& o : observations_)
        if (o.sender == sender) o.removed = true;
    if (posting_ == 0) std::erase_if(observations_, [](const auto& o) { return o.removed; });
}

void NotificationCenter::post(std::string_view name, const void* sender) {
    // A handler may add or remove observers (a modal run inside one posts again):
    // walk by index over the entries present now and sweep removals afterwards.
    ++posting_;
    std::size_t count = observations_.size();
    for (std::size_t i = 0; i < count && i < observations_.size(); ++i) {
        if (observations_[i].removed || observations_[i].name != name) continue;
        if (observations_[i].sender && observations_[i].sender != sender) continue;
        // Copied because a handler that adds an observer can make the vector reallocate, which
        // would destroy the function during its own call.
        auto handler = observations_[i].handler;
        handler(sender);
    }
    if (--posting_ == 0) std::erase_if(observations_, [](const auto& o) { return o.removed; });
}

} // namespace orv
