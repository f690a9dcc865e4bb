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

    enum class Tls { None, SelfSigned };

    // Serves POST and GET on every path with `handler`, on a free port; over TLS with a certificate of its own
    // that nobody vouches for, when asked.
    explicit LocalHttpServer(Handler handler, Tls tls = Tls::None);
    ~LocalHttpServer();

    // "http://127.0.0.1:PORT", or https
    std::string Url() const;
    int Requests() const { return requests_; }

    // The URL of a port on which nothing listens (bound and closed again).
    static std::string ClosedPortUrl();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    std::atomic<int> requests_ = 0;
};

}  // namespace leapling::test
