#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

// The server's connection workers: a pool that grows on demand up to
// `maxThreads`, so that every open connection has a thread of its own. A
// connection that stays silent then holds only its own thread until the
// server's silence timeout closes it, and hundreds of them leave the page's
// requests unaffected; past the limit, connections wait in order.
class ConnectionThreads : public httplib::TaskQueue {
  public:
    explicit ConnectionThreads(std::size_t maxThreads) : max_(maxThreads) {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> work) override;
    // Runs what is queued, then joins every thread.
    void shutdown() override;

  private:
    void work();

    const std::size_t max_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace orv
