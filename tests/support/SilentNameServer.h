#pragma once

// A name server on 127.0.0.1 that a test starts for itself: it reads every query and never answers one.

#include <atomic>
#include <string>
#include <thread>

namespace leapling::test {

class SilentNameServer {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    // "127.0.0.1:PORT"
    std::string Address() const;
    int Queries() const { return queries_; }

private:
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> queries_ = 0;
    std::thread thread_;
};

}  // namespace leapling::test
