#pragma once

#include "engine/content/ProjectSettings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

namespace leapling {

class HttpWorker;
class Lifetime;
struct HttpReply;

// A player signed in by the game server.
struct SignInResult {
    std::string playerId;
    std::string username;
    bool created = false;  // the account was made by this sign-in
};

// Why a sign-in failed: a one-line summary and the details, which together render as a multi-line report.
struct SignInError {
    std::string summary;
    std::string details;

    std::string Report() const { return details.empty() ? summary : summary + "\n" + details; }
};

// The game's client of an open-source game server's REST interface: device authentication
// (POST /v2/account/authenticate/device, basic authentication with the server key, body {"id": DEVICE_ID}),
// whose reply carries a session token; the token's payload holds the user id ("uid") and name ("usn"). The
// token stays in memory and is never logged, nor is the server key.
class GameServerClient {
public:
    // Beside the saved settings: a file shaped like project.json's "backend" object, whose keys win.
    static constexpr const char* kOverrideFile = "backend.json";
    // Longer replies are refused; a session reply is well under a kilobyte.
    static constexpr size_t kMaxReplyBytes = size_t{64} * 1024;

    using Success = std::function<void(const SignInResult&)>;
    using Failure = std::function<void(const SignInError&)>;

    GameServerClient(HttpWorker& http, BackendSettings settings);

    // The project's settings with the data folder's override applied; a damaged override is reported in
    // `problem` and left out.
    static BackendSettings LoadSettings(const BackendSettings& project, const std::filesystem::path& dataFolder,
                                        std::string& problem);

    bool IsSignedIn() const { return !token_.empty(); }

    // Starts the device sign-in; exactly one callback runs, on the main thread, and only while `owner` lives. With
    // no server configured, or one sign-in already under way, the failure runs at once.
    void AuthenticateDevice(const std::string& deviceId, bool create, const Lifetime& owner, Success onSuccess,
                            Failure onFailure);

    // Reads the server's reply into a result, keeping the session token in `token`; a message from the server is
    // reported without `serverKey` or anything else that looks like a credential.
    static std::variant<SignInResult, SignInError> ReadReply(const HttpReply& reply, std::string& token,
                                                             const std::string& serverKey);

    // `message` with the server key and anything shaped like a credential replaced by "[removed]": a signed
    // token or key (a long run of mixed letters and digits), the value after "Bearer", "Basic", "password",
    // "token", "key" and the like, and the "user:password@" of a URL.
    static std::string ScrubbedMessage(std::string message, const std::string& serverKey);

private:
    HttpWorker& http_;
    BackendSettings settings_;
    std::string token_;
    bool signingIn_ = false;
};

}  // namespace leapling
