#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

namespace orv {

// Carries work from the server's threads to the one thread the panels live
// on (panels are single-threaded) and the answer back.
//
// A panel may run a window modally inside an action: the action does not
// return until the user has closed the window. The dialog thread then runs a
// nested loop (runUntil) that keeps taking the page's requests for that
// window. The request that opened the window is answered at once with the
// dialog as it stands (answerCurrent); the request that closed it is answered
// when the outer action has finished, with the outer action's result.
class TaskLoop {
  public:
    using Work = std::function<nlohmann::json()>;

    // Any thread: queues the work and waits for the answer; none on timeout
    // or when the loop has quit.
    std::optional<nlohmann::json> call(Work work, std::chrono::milliseconds timeout);

    // Dialog thread: runs queued work until `stop()` answers true or quit()
    // is called; `stop` is checked after each piece of work and at least
    // every `tick`. Work that throws is answered with {"error": what}.
    void runUntil(const std::function<bool()>& stop,
                  std::chrono::milliseconds tick = std::chrono::milliseconds(200));
    // Dialog thread: answers the request whose work is running now.
    void answerCurrent(const nlohmann::json& answer);

    // Any thread: ends every run; queued and future calls answer none.
    void quit();
    bool quitting() const;

  private:
    struct Task {
        Work work;
        std::promise<nlohmann::json> promise;
        bool answered = false;
        void answer(const nlohmann::json& value);
    };

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<Task>> queue_;
    std::shared_ptr<Task> current_; // dialog thread only
    int depth_ = 0;                 // dialog thread only: nested runs
    bool quit_ = false;
};

} // namespace orv
