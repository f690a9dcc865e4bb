// HTTP in a browser: the page's own requests (Emscripten's fetch), which never block the game, so there is no
// worker thread. Replies still reach their callbacks at the start of a frame, through DeliverReplies, as on the
// desktop; the same rules hold: http and https only, the request's timeout and reply size cap, the policy's
// loopback limit, and the basic authentication's key never logged. The browser follows redirects itself.

#include "engine/net/HttpWorker.h"

#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace leapling {
namespace {

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) {
            group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        }
        for (size_t k = 0; k < 4; ++k) text += k <= count ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

// What one request in flight keeps until the browser answers: the job, and the worker it reports to (null once
// the worker is gone, so a late answer is dropped).
struct Exchange {
    HttpWorker* worker = nullptr;
    HttpRequest request;
    std::weak_ptr<const int> owner;
    HttpWorker::Callback callback;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
};

}  // namespace

// The browser's answers arrive through these, on the page's one thread.
struct HttpWorkerFetch {
    static void Answer(emscripten_fetch_t* fetch, bool succeeded) {
        auto* exchange = static_cast<Exchange*>(fetch->userData);
        HttpReply reply;
        reply.status = fetch->status;
        // A reply with any status completes the exchange, as on the desktop. Status 0 is no reply at all; the browser
        // does not tell a timeout from a failed connection or a request it refused (another site without CORS).
        if (!succeeded && fetch->status == 0) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", exchange->request.timeoutSeconds);
            reply.error = std::string("no reply within ") + seconds + " s, no connection, or refused by the browser";
        } else if (fetch->numBytes > exchange->request.maxReplyBytes) {
            reply.error = "the reply is larger than " + std::to_string(exchange->request.maxReplyBytes) + " bytes";
        } else {
            reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        emscripten_fetch_close(fetch);
        if (HttpWorker* worker = exchange->worker) {
            auto& out = worker->fetching_;
            out.erase(std::remove(out.begin(), out.end(), exchange), out.end());
            worker->done_.push_back(
                {std::move(exchange->request), exchange->owner, std::move(exchange->callback), std::move(reply)});
            --worker->inFlight_;
        }
        delete exchange;
    }
    static void Succeeded(emscripten_fetch_t* fetch) { Answer(fetch, true); }
    static void Failed(emscripten_fetch_t* fetch) { Answer(fetch, false); }
};

HttpWorker::HttpWorker(HttpPolicy policy) : policy_(policy) {}

HttpWorker::~HttpWorker() {
    // Requests still out are answered to nobody.
    for (void* exchange : fetching_) static_cast<Exchange*>(exchange)->worker = nullptr;
}

void HttpWorker::Send(HttpRequest request, const Lifetime& owner, Callback callback) {
    ++inFlight_;
    std::string refused;
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        refused = "refused: only http and https URLs are reached";
    }
    if (policy_.loopbackOnly && !HttpClient::IsLoopbackUrl(request.url)) {
        refused = "refused: this run may only reach this machine (127.0.0.1, ::1, localhost)";
    }
    if (!refused.empty()) {
        HttpReply reply;
        reply.error = refused;
        done_.push_back({std::move(request), owner.LifeToken(), std::move(callback), std::move(reply)});
        --inFlight_;
        return;
    }
    auto* exchange = new Exchange{this, std::move(request), owner.LifeToken(), std::move(callback), {}, {}};
    const HttpRequest& sent = exchange->request;
    for (const std::string& header : sent.headers) {
        const size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        exchange->headerText.push_back(header.substr(0, colon));
        const size_t value = header.find_first_not_of(' ', colon + 1);
        exchange->headerText.push_back(value == std::string::npos ? std::string() : header.substr(value));
    }
    if (!sent.user.empty() || !sent.password.empty()) {
        exchange->headerText.push_back("Authorization");
        exchange->headerText.push_back("Basic " + Base64(sent.user + ":" + sent.password));
    }
    for (const std::string& text : exchange->headerText) exchange->headers.push_back(text.c_str());
    exchange->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", sent.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(std::max(sent.timeoutSeconds * 1000.0, 1.0));
    attr.requestHeaders = exchange->headers.data();
    if (sent.method != "GET" && sent.method != "HEAD") {
        attr.requestData = sent.body.data();
        attr.requestDataSize = sent.body.size();
    }
    attr.userData = exchange;
    attr.onsuccess = HttpWorkerFetch::Succeeded;
    attr.onerror = HttpWorkerFetch::Failed;
    fetching_.push_back(exchange);
    emscripten_fetch(&attr, sent.url.c_str());
}

void HttpWorker::DeliverReplies() {
    if (done_.empty()) return;
    std::deque<Job> ready;
    ready.swap(done_);
    for (Job& job : ready) {
        if (!job.owner.expired()) job.callback(job.reply);
    }
}

// A page cannot wait: the answers come between frames.
bool HttpWorker::WaitForReplies(std::chrono::milliseconds) { return inFlight_ == 0; }

}  // namespace leapling
