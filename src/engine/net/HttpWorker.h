#pragma once

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace leapling {

// Makes HTTP requests on one worker thread so the game never waits for the network. The worker only talks to
// the network: replies are queued and handed to their callbacks on the main thread by DeliverReplies, which the
// engine calls at the start of every frame. A callback whose owner has been destroyed by then is dropped.
class HttpWorker {
public:
    using Callback = std::function<void(const HttpReply&)>;

    explicit HttpWorker(HttpPolicy policy);
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;
    // Aborts the request in flight and waits for the worker to stop.
    ~HttpWorker();

    void Send(HttpRequest request, const Lifetime& owner, Callback callback);
    // Main thread: runs the callbacks of the replies that have come back, in the order they came.
    void DeliverReplies();
    // Main thread: waits until every request sent so far has its reply queued (for tools and tests that must
    // have the reply before they go on); false when `limit` passed first.
    bool WaitForReplies(std::chrono::milliseconds limit);

private:
    struct Job {
        HttpRequest request;
        std::weak_ptr<const int> owner;
        Callback callback;
        HttpReply reply;
    };

    void Work();

    const HttpPolicy policy_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable replied_;
    std::deque<Job> waiting_;
    std::deque<Job> done_;
    int inFlight_ = 0;  // sent and not yet replied, guarded by mutex_
    std::atomic<bool> stopping_ = false;
    std::thread thread_;  // started with the first request
    // A browser has no worker thread: its fetch answers the requests (net/browser/HttpWorker.cpp) that are still
    // out here.
    friend struct HttpWorkerFetch;
    std::vector<void*> fetching_;
};

}  // namespace leapling
