#include "TaskLoop.hpp"

namespace orv {

void TaskLoop::Task::answer(const nlohmann::json& value) {
    if (answered) return;
    answered = true;
    promise.set_value(value);
}

std::optional<nlohmann::json> TaskLoop::call(Work work, std::chrono::milliseconds timeout) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    std::future<nlohmann::json> answer = task->promise.get_future();
    {
        std::lock_guard lock(mutex_);
        if (quit_) return std::nullopt;
        queue_.push_back(task);
    }
    ready_.notify_one();
    if (answer.wait_for(timeout) != std::future_status::ready) return std::nullopt;
    nlohmann::json value = answer.get();
    if (value.is_null()) return std::nullopt; // answered by quit()
    return value;
}

void TaskLoop::runUntil(const std::function<bool()>& stop, std::chrono::milliseconds tick) {
    ++depth_;
    while (!stop()) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait_for(lock, tick, [this] { return quit_ || !queue_.empty(); });
            if (quit_) break;
            if (queue_.empty()) continue;
            task = queue_.front();
            queue_.pop_front();
        }
        current_ = task;
        nlohmann::json result;
        try {
            result = task->work();
        } catch (const std::exception& e) {
            result = {{"error", std::string("the dialog failed: ") + e.what()}};
        }
        // In a nested run, the work that ends the modal window leaves its
        // request to the outer action, which answers it when it is done.
        if (depth_ > 1 && stop()) break;
        // A modal run inside the work may have made another request the current one.
        if (current_) current_->answer(result);
        current_.reset();
    }
    --depth_;
}

void TaskLoop::answerCurrent(const nlohmann::json& answer) {
    if (current_) current_->answer(answer);
}

void TaskLoop::quit() {
    std::deque<std::shared_ptr<Task>> left;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        left.swap(queue_);
    }
    ready_.notify_all();
    for (auto& task : left)
        task->answer(nullptr);
}

bool TaskLoop::quitting() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

} // namespace orv
