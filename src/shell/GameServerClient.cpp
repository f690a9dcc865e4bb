/*
 * Signs a device in to a game server over HTTP and keeps the session token it gets back.
 * `AuthenticateDevice` checks the endpoint and that no other sign-in is running, then sends the
 * request; the reply goes through the static `ReadReply`, which turns it into a result or an error
 * without touching the client. Only then does the callback store the token and tell the caller.
 * Text that comes from the server or the settings passes through `Quote` before it is put into an
 * error.
 */
#include "shell/GameServerClient.h"

#include "engine/content/Base64.h"
#include "engine/content/ContentError.h"
#include "engine/net/HttpWorker.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace leapling {
namespace {

using Json = nlohmann::json;

constexpr const char* kDevicePath = "/v2/account/authenticate/device";
constexpr size_t kMaxIdLength = 128;
constexpr size_t kMaxMessageLength = 200;

bool IsPrintable(const std::string& text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// A server's own words, fit for one log line: printable characters only, cut short.
std::string Quote(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c < 0x20 || c >= 0x7F; }, ' ');
    // The text is plain ASCII by now, so the cut cannot split a multi-byte character.
    if (text.size() > kMaxMessageLength) text = text.substr(0, kMaxMessageLength) + "…";
    return text;
}

// A missing member and one of another type both read as empty, so callers need a single test;
// `get` on a value that is not a string would throw.
std::string StringMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The claims of a signed web token: the middle of its three dot-separated parts, base64url JSON. The signature
// is the server's business; the client only reads who it is.
Json TokenClaims(const std::string& token) {
    const size_t first = token.find('.');
    // Passes a missing first dot on as npos; otherwise first + 1 would wrap to 0 and the search
    // would begin again at the start.
    const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos) return nullptr;
    // For "aaa.bbb.ccc" the dots are at 3 and 7, so this takes 3 characters from position 4:
    // "bbb".
    const auto bytes = DecodeBase64(std::string_view(token).substr(first + 1, second - first - 1));
    if (!bytes) return nullptr;
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so becomes
    // null below.
    Json claims = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    return claims.is_object() ? claims : Json(nullptr);
}

}  // namespace

GameServerClient::GameServerClient(HttpWorker& http, BackendSettings settings)
    : http_(http), settings_(std::move(settings)) {
    while (!settings_.endpoint.empty() && settings_.endpoint.back() == '/') settings_.endpoint.pop_back();
}

BackendSettings GameServerClient::LoadSettings(const BackendSettings& project, const std::filesystem::path& dataFolder,
                                               std::string& problem) {
    if (dataFolder.empty()) return project;
    const std::filesystem::path file = dataFolder / kOverrideFile;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return project;
    try {
        // A damaged override is dropped as a whole: the project's settings are returned unchanged
        // and `problem` says why.
        return project.WithOverride(file);
    } catch (const ContentError& damaged) {
        problem = std::string(damaged.what()) + "; the project's game server settings are used";
        return project;
    }
}

void GameServerClient::AuthenticateDevice(const std::string& deviceId, bool create, const Lifetime& owner,
                                          Success onSuccess, Failure onFailure) {
    const std::string& endpoint = settings_.endpoint;
    if (endpoint.empty()) {
        onFailure({"no game server is configured",
                   std::string("set \"backend\": {\"endpoint\": …} in assets/project.json or in ") + kOverrideFile +
                       " beside the saved settings"});
        return;
    }
    if (endpoint.rfind("https://", 0) != 0 && endpoint.rfind("http://", 0) != 0) {
        onFailure({"the game server's endpoint must start with https:// or http://", "endpoint: " + Quote(endpoint)});
        return;
    }
    if (signingIn_) {
        onFailure({"a sign-in is already under way", ""});
        return;
    }
    // Set only after the checks above, so a call they turn away leaves the flag as it was.
    signingIn_ = true;
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint + kDevicePath + (create ? "?create=true" : "?create=false");
    request.headers = {"Content-Type: application/json", "Accept: application/json"};
    // Building the body through the JSON library escapes quotes and backslashes in the id.
    request.body = Json{{"id", deviceId}}.dump();
    // The server key is the user name of basic authentication, with an empty password.
    request.user = settings_.serverKey;
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxReplyBytes = kMaxReplyBytes;
    // Goes into error details, so it is built from the address alone, without the device id or the
    // server key.
    const std::string where = "POST " + endpoint + kDevicePath;
    http_.Send(
        std::move(request), owner,
        [this, where, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const HttpReply& reply) {
            // Cleared before either callback runs, so a callback may start another sign-in
            // straight away.
            signingIn_ = false;
            std::string token;
            auto outcome = ReadReply(reply, token);
            if (auto* error = std::get_if<SignInError>(&outcome)) {
                error->details = where + (error->details.empty() ? "" : ": " + error->details);
                onFailure(*error);
                return;
            }
            // Stored before `onSuccess`, so `IsSignedIn` is already true inside it. A failed
            // sign-in returns earlier and keeps the token of a previous one.
            token_ = std::move(token);
            onSuccess(std::get<SignInResult>(outcome));
        });
}

std::variant<SignInResult, SignInError> GameServerClient::ReadReply(const HttpReply& reply, std::string& token) {
    if (!reply.Completed()) return SignInError{"the game server could not be reached", reply.error};
    const Json body = Json::parse(reply.body, nullptr, false);
    // The status is judged before the body's form, so an error page that is not JSON is still
    // reported with its HTTP status.
    if (reply.status < 200 || reply.status > 299) {
        const std::string message = body.is_object() ? StringMember(body, "message") : std::string();
        return SignInError{"the game server refused the sign-in (HTTP " + std::to_string(reply.status) + ")",
                           message.empty() ? "" : "the server says: " + Quote(message)};
    }
    if (body.is_discarded()) return SignInError{"the game server's reply is not JSON", ""};
    if (!body.is_object()) return SignInError{"the game server's reply is not a JSON object", ""};
    const std::string sessionToken = StringMember(body, "token");
    if (sessionToken.empty()) return SignInError{"the game server's reply has no session token", ""};
    const Json claims = TokenClaims(sessionToken);
    if (claims.is_null()) return SignInError{"the game server's session token cannot be read", ""};
    SignInResult result;
    result.playerId = StringMember(claims, "uid");
    result.username = StringMember(claims, "usn");
    // The player id is required, at most 128 bytes and printable; the user name may be empty.
    if (result.playerId.empty() || result.playerId.size() > kMaxIdLength || !IsPrintable(result.playerId)) {
        return SignInError{"the game server's session token carries no usable player id", ""};
    }
    const auto created = body.find("created");
    // Anything but a real boolean true, a missing member included, counts as an existing account.
    result.created = created != body.end() && created->is_boolean() && created->get<bool>();
    // Written last, so `token` stays untouched on every error path.
    token = sessionToken;
    return result;
}

}  // namespace leapling
