#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Process-wide notifications by name, optionally limited to one sender.
// Observers are keyed by an owner pointer and removed by it.
class NotificationCenter {
  public:
    static NotificationCenter& defaultCenter();

    // A null sender observes every sender of that name.
    void addObserver(const void* observer, std::string name, const void* sender,
                     std::function<void()> handler);
    // The same, with the handler told which sender posted.
    void addObserver(const void* observer, std::string name, const void* sender,
                     std::function<void(const void* sender)> handler);
    void removeObserver(const void* observer);
    // Drops observations limited to this sender (it is going away).
    void forgetSender(const void* sender);
    void post(std::string_view name, const void* sender);
    std::size_t observationCount() const { return observations_.size(); }

  private:
    struct Observation {
        const void* observer;
        std::string name;
        const void* sender;
        std::function<void(const void* sender)> handler;
        bool removed = false;
    };
    std::vector<Observation> observations_;
    int posting_ = 0;
};

} // namespace orv
