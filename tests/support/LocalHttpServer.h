#pragma once

// A small HTTP server on 127.0.0.1 that a test starts for itself, to answer the game's requests.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace leapling::test {

class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Serves POST and GET on every path with `handler`, on a free port.
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    // "http://127.0.0.1:PORT"
    std::string Url() const;
    int Requests() const { return requests_; }

    // The URL of a port on which nothing listens (bound and closed again).
    static std::string ClosedPortUrl();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_ = 0;
};

}  // namespace leapling::test
