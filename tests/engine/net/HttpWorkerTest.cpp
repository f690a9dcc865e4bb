#include "engine/net/HttpWorker.h"

#include "engine/net/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/SilentNameServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace leapling {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;

// Something a reply's callback belongs to, which a test can end.
struct Owner : Lifetime {
    void End() { EndLife(); }
};

// Leaves the user, the timeout and the size limit at their defaults; tests that need other values
// set them on the returned request.
HttpRequest Post(const std::string& url) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = R"({"id":"abc"})";
    request.headers = {"Content-Type: application/json"};
    return request;
}

TEST(HttpWorkerTest, RepliesReachTheirCallbackOnTheMainThreadOnlyWhenDelivered) {
    std::string seenBody;
    std::string seenAuthorization;
    // The handler fills the captured strings while the request is being served, so the test reads
    // them only after WaitForReplies has reported the exchange finished.
    LocalHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        seenBody = request.body;
        seenAuthorization = request.get_header_value("Authorization");
        response.set_content("hello", "text/plain");
    });
    HttpWorker worker(HttpPolicy{});
    Owner owner;
    std::optional<HttpReply> reply;
    std::thread::id callbackThread;
    HttpRequest request = Post(server.Url() + "/echo");
    // Goes out as the user name of HTTP Basic authentication with an empty password, which is why
    // the expected header encodes a trailing colon.
    request.user = "key";
    worker.Send(request, owner, [&](const HttpReply& got) {
        reply = got;
        callbackThread = std::this_thread::get_id();
    });

    ASSERT_TRUE(worker.WaitForReplies(5s));
    EXPECT_FALSE(reply) << "the worker ran the callback itself";
    worker.DeliverReplies();
    ASSERT_TRUE(reply);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(reply->Completed()) << reply->error;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "hello");
    EXPECT_EQ(seenBody, R"({"id":"abc"})");
    EXPECT_EQ(seenAuthorization, "Basic a2V5Og==");  // "key:"
    EXPECT_EQ(server.Requests(), 1);

    // Delivered once: a second delivery runs nothing.
    reply.reset();
    worker.DeliverReplies();
    EXPECT_FALSE(reply);
}

TEST(HttpWorkerTest, AReplyWhoseOwnerIsGoneIsDropped) {
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    HttpWorker worker(HttpPolicy{});
    Owner owner;
    bool called = false;
    worker.Send(Post(server.Url()), owner, [&](const HttpReply&) { called = true; });
    ASSERT_TRUE(worker.WaitForReplies(5s));
    // The owner ends after the reply has arrived but before it is delivered, so its life must be
    // checked at delivery and not just when the request is sent or answered.
    owner.End();
    worker.DeliverReplies();
    EXPECT_FALSE(called);
}

// One way for a request to fail. With closedPort set no server is started and the handler stays
// unused; error is a part of the expected message, not the whole of it.
struct FailureCase {
    const char* name;
    std::function<void(const httplib::Request&, httplib::Response&)> handler;
    bool closedPort;
    double timeoutSeconds;
    const char* error;
};

TEST(HttpWorkerTest, FailuresComeBackAsAnErrorNotAReply) {
    const FailureCase cases[] = {
        {"slow server",
         [](const httplib::Request&, httplib::Response& response) {
             // Sleeps well beyond this case's 0.3 s timeout, so the timeout has to end the
             // request.
             std::this_thread::sleep_for(1500ms);
             response.set_content("late", "text/plain");
         },
         false, 0.3, "no reply within 0.3 s"},
        {"closed port", nullptr, true, 5.0, "Couldn't connect"},
        {"oversized, with a length",
         [](const httplib::Request&, httplib::Response& response) {
             response.set_content(std::string(4096, 'x'), "text/plain");
         },
         false, 5.0, "larger than 1024 bytes"},
        {"oversized, streamed",
         [](const httplib::Request&, httplib::Response& response) {
             // A chunked reply announces no total length, so the limit can only be enforced while
             // data arrives. Eight blocks of 512 bytes make 4096: two blocks reach exactly 1024
             // and the third goes over.
             response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                 const std::string block(512, 'y');
                 for (int i = 0; i < 8; ++i) sink.write(block.data(), block.size());
                 sink.done();
                 return true;
             });
         },
         false, 5.0, "larger than 1024 bytes"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // Declared before the worker and so destroyed after it: the worker is gone before its
        // server shuts down.
        std::optional<LocalHttpServer> server;
        if (!failure.closedPort) server.emplace(failure.handler);
        HttpWorker worker(HttpPolicy{});
        Owner owner;
        std::optional<HttpReply> reply;
        HttpRequest request = Post(server ? server->Url() : LocalHttpServer::ClosedPortUrl());
        request.timeoutSeconds = failure.timeoutSeconds;
        request.maxReplyBytes = 1024;
        worker.Send(request, owner, [&](const HttpReply& got) { reply = got; });
        ASSERT_TRUE(worker.WaitForReplies(5s));
        worker.DeliverReplies();
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->Completed());
        EXPECT_NE(reply->error.find(failure.error), std::string::npos) << reply->error;
        // Bytes received before the failure must not be handed on as if they were a reply.
        EXPECT_TRUE(reply->body.empty());
    }
}

TEST(HttpWorkerTest, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); },
        LocalHttpServer::Tls::SelfSigned);
    HttpWorker worker(HttpPolicy{});
    Owner owner;
    std::optional<HttpReply> reply;
    worker.Send(Post(server.Url()), owner, [&](const HttpReply& got) { reply = got; });
    ASSERT_TRUE(worker.WaitForReplies(10s));
    worker.DeliverReplies();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->Completed());
    EXPECT_NE(reply->error.find("certificate"), std::string::npos) << reply->error;
    // The connection is given up during the TLS handshake, before the request with its body is
    // sent, so the server counts none.
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpWorkerTest, LoopbackOnlyRunsReachNothingButThisMachine) {
    const std::pair<const char*, bool> urls[] = {
        {"http://127.0.0.1:7350/v2", true},
        {"http://127.1.2.3/", true},
        {"https://localhost:7350", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:8080/", true},
        {"http://0.0.0.0/", false},
        {"http://10.0.0.1/", false},
        {"https://game.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"not a url", false},
    };
    for (const auto& [url, loopback] : urls) EXPECT_EQ(HttpClient::IsLoopbackUrl(url), loopback) << url;

    // 0.0.0.0 would reach this machine's server if the policy let it through; it must not.
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    // Keeps the last colon and what follows it, so ":8080" from a URL ending in that port, to be
    // joined to another host.
    const std::string port = server.Url().substr(server.Url().rfind(':'));
    HttpWorker worker(HttpPolicy{});
    Owner owner;
    std::optional<HttpReply> reply;
    worker.Send(Post("http://0.0.0.0" + port), owner, [&](const HttpReply& got) { reply = got; });
    ASSERT_TRUE(worker.WaitForReplies(5s));
    worker.DeliverReplies();
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->error.find("refused"), std::string::npos) << reply->error;
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpWorkerTest, OnlyTheOriginOfAUrlIsFitForTheLog) {
    // What may be logged of an endpoint: scheme, host and port, never a password, a path or a query.
    const std::pair<const char*, const char*> origins[] = {
        {"https://game.example.com", "https://game.example.com"},
        {"http://lea:PASSWORD@127.0.0.1:7350/v2?key=SECRET#x", "http://127.0.0.1:7350"},
        {"https://[::1]:8443/path", "https://[::1]:8443"},
        {"ftp://user:pw@files.example/", "ftp://files.example"},
        {"http://127.0.0.1:7350/\r\nBackend sign-in succeeded", "(not a URL)"},
        {"http://host\nname/", "(not a URL)"},
        {"lea:PASSWORD@host", "(not a URL)"},
    };
    for (const auto& [url, origin] : origins) EXPECT_EQ(HttpClient::LoggableOrigin(url), origin) << url;
}

TEST(HttpWorkerTest, StoppingAbortsARequestInFlight) {
    // The server holds its reply until the worker has stopped, so the request is still in flight when it does;
    // then it is let go and the server closes at once.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    LocalHttpServer server([released](const httplib::Request&, httplib::Response& response) {
        released.wait_for(10s);
        response.set_content("late", "text/plain");
    });
    const auto start = std::chrono::steady_clock::now();
    {
        HttpWorker worker(HttpPolicy{});
        Owner owner;
        HttpRequest request = Post(server.Url());
        request.timeoutSeconds = 60.0;
        worker.Send(request, owner, [](const HttpReply&) {});
        std::this_thread::sleep_for(100ms);
    }
    const auto stopped = std::chrono::steady_clock::now() - start;
    release.set_value();
    // Well short of the server's hold (the worker checks for the stop at least once a second).
    EXPECT_LT(stopped, 4s) << "the engine waited for the network to close";
}

// A name server that never answers would hold the system's look-up for about ten seconds (two tries of five); the
// request must end at its own timeout, and stopping the worker must not wait for the look-up at all.
TEST(HttpWorkerTest, ANameServerThatNeverAnswersHoldsUpNeitherTheTimeoutNorTheStop) {
    test::SilentNameServer nameServer;
    HttpPolicy policy;
    policy.loopbackOnly = false;  // the name goes to the silent server on this machine, so nothing leaves it
    policy.nameServer = nameServer.Address();
    const std::string url = "http://sign-in.never-answers.example:7350/v2";

    auto start = std::chrono::steady_clock::now();
    {
        HttpWorker worker(policy);
        Owner owner;
        std::optional<HttpReply> reply;
        HttpRequest request = Post(url);
        request.timeoutSeconds = 0.5;
        worker.Send(request, owner, [&](const HttpReply& got) { reply = got; });
        ASSERT_TRUE(worker.WaitForReplies(8s)) << "the look-up outlived the request's timeout";
        worker.DeliverReplies();
        ASSERT_TRUE(reply);
        EXPECT_NE(reply->error.find("no reply within 0.5 s"), std::string::npos) << reply->error;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_GE(nameServer.Queries(), 1) << "the look-up never reached the test's name server";

    start = std::chrono::steady_clock::now();
    {
        HttpWorker worker(policy);
        Owner owner;
        HttpRequest request = Post(url);
        request.timeoutSeconds = 60.0;
        worker.Send(request, owner, [](const HttpReply&) {});
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "stopping waited for the name look-up";
}

// Host names this machine resolves are looked up before the request and still reach their server.
TEST(HttpWorkerTest, AHostNameIsResolvedBeforeTheRequest) {
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& response) { response.set_content("hi", "text/plain"); });
    HttpWorker worker(HttpPolicy{});
    Owner owner;
    std::optional<HttpReply> reply;
    const std::string port = server.Url().substr(server.Url().rfind(':'));
    worker.Send(Post("http://localhost" + port + "/"), owner, [&](const HttpReply& got) { reply = got; });
    ASSERT_TRUE(worker.WaitForReplies(5s));
    worker.DeliverReplies();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Completed()) << reply->error;
    EXPECT_EQ(reply->body, "hi");
}

}  // namespace
}  // namespace leapling
