/*
 * Binds a loopback UDP socket and drains it on a background thread, counting datagrams until the
 * destructor stops it.
 */
#include "support/SilentNameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace leapling::test {

SilentNameServer::SilentNameServer() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so the system picks a free one and getsockname reads it back.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot open the test's name server socket");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        char query[512];
        while (!stopping_) {
            pollfd waiting{socket_, POLLIN, 0};
            // The 50 ms timeout lets the loop notice stopping_ even when no query arrives.
            if (::poll(&waiting, 1, 50) > 0 && ::recv(socket_, query, sizeof query, 0) > 0) ++queries_;
        }
    });
}

SilentNameServer::~SilentNameServer() {
    stopping_ = true;
    // Joined before the close, so the thread never polls a closed descriptor.
    thread_.join();
    ::close(socket_);
}

std::string SilentNameServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace leapling::test
