/*
 * Runs an httplib server on the loopback address in a thread of its own and counts requests before
 * handing them to the test's handler. The port is bound before that thread starts, so Url() is
 * usable as soon as the constructor returns. The handler runs off the test's thread, so state it
 * shares with the test needs its own synchronisation.
 */
#include "support/LocalHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace leapling::test {

namespace {

// A server that presents a certificate it signed itself, for CN 127.0.0.1, valid for an hour.
std::unique_ptr<httplib::Server> SelfSignedServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Both offsets are seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which with the certificate's own key makes it
    // self-signed. Signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    // The server's TLS context holds its own references, so the local ones can be released.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!server->is_valid()) throw std::runtime_error("cannot set up the test's TLS server");
    return server;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler, Tls tls)
    : server_(tls == Tls::SelfSigned ? SelfSignedServer() : std::make_unique<httplib::Server>()),
      tls_(tls == Tls::SelfSigned) {
    // The handler is captured by copy because the lambda outlives the constructor's parameter.
    // Counting first means a client that has its answer finds the request already counted.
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
    // The thread uses server_, so it must end before the members are destroyed.
    thread_.join();
}

std::string LocalHttpServer::Url() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string LocalHttpServer::ClosedPortUrl() {
    // A port the system hands out, released at once: nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool found = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0) close(probe);
    if (!found) throw std::runtime_error("cannot find a free port on 127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace leapling::test
