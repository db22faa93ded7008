/*
 * Runs queued connection work on threads started as needed and kept until shutdown, with mutex_
 * guarding the queue, the idle count and the stop flag.
 */
#include "ConnectionThreads.hpp"

namespace orv {

void ConnectionThreads::enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // An idle worker may already be due an earlier item: 1 idle and 2 queued starts another.
        if (idle_ < queue_.size() && threads_.size() < max_)
            threads_.emplace_back([this] { this->work(); });
    }
    ready_.notify_one();
}

void ConnectionThreads::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return; // stopping, nothing left
        std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        next();
        lock.lock();
    }
}

void ConnectionThreads::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the joins run without the lock, which finishing workers need.
        threads.swap(threads_);
    }
    for (auto& thread : threads)
        thread.join();
}

} // namespace orv
