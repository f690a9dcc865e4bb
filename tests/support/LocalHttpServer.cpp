#include "support/LocalHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace leapling::test {

LocalHttpServer::LocalHttpServer(Handler handler) : server_(std::make_unique<httplib::Server>()) {
    auto counted = [this, handler](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        handler(request, response);
    };
    server_->Post(".*", counted);
    server_->Get(".*", counted);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    // The socket already listens; requests wait in its queue until the loop accepts them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LocalHttpServer::~LocalHttpServer() {
    // stop() only ends a loop that has begun.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

std::string LocalHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LocalHttpServer::ClosedPortUrl() {
    // A port the system hands out, released at once: nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    }
    close(probe);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace leapling::test
