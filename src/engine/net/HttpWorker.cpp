/*
 * Runs HTTP requests one after another on a worker thread and hands the replies to whichever
 * thread calls DeliverReplies. Send queues a job in waiting_, Work performs it with the mutex
 * released and moves it to done_, and DeliverReplies runs the callbacks. The mutex guards both
 * queues and inFlight_, while stopping_ doubles as the cancel flag that aborts a running transfer.
 */
#include "engine/net/HttpWorker.h"

#include "engine/net/HttpClient.h"

#include <utility>

namespace leapling {

HttpWorker::HttpWorker(HttpPolicy policy) : policy_(std::move(policy)) {}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void HttpWorker::Send(HttpRequest request, const Lifetime& owner, Callback callback) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(request), owner.LifeToken(), std::move(callback), {}});
        ++inFlight_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void HttpWorker::Work() {
    const HttpClient client(policy_);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        job.reply = client.Perform(job.request, stopping_);
        lock.lock();
        done_.push_back(std::move(job));
        --inFlight_;
        replied_.notify_all();
    }
}

void HttpWorker::DeliverReplies() {
    // Called every frame: most frames have nothing to deliver and make no list (a deque allocates when made).
    std::unique_lock lock(mutex_);
    if (done_.empty()) return;
    std::deque<Job> ready;
    ready.swap(done_);
    lock.unlock();
    // The lock is released by now, so a callback may call Send without deadlocking.
    for (Job& job : ready) {
        if (!job.owner.expired()) job.callback(job.reply);
    }
}

bool HttpWorker::WaitForReplies(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return replied_.wait_for(lock, limit, [this] { return inFlight_ == 0; });
}

}  // namespace leapling
