/*
 * Starts the game engine against a small local HTTP server and checks how the device sign-in ends:
 * in the id label, in the log and in the requests the server saw. A test writes the server's reply
 * as a handler, then StartGame runs the first frame, which sends the request. FinishSignIn waits
 * for the worker and runs another frame, because a reply changes the game only when a frame hands
 * it over. Starts within one test share a data folder, so a second start counts as the same
 * installation.
 */
#include "shell/BackendManager.h"

#include "engine/content/SceneManager.h"
#include "engine/net/HttpWorker.h"
#include "engine/platform/DeviceId.h"
#include "engine/ui/Text.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace leapling {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using test::LocalHttpServer;

// The log checks search every line for this text, so it has to be one that no ordinary message
// contains.
constexpr const char* kServerKey = "s3cret-server-key";
// StartGame puts this in the label before the first frame, so a label that still shows it was not
// touched by the sign-in.
constexpr const char* kSceneText = "ID: offline";

// Collects bits and emits a digit for every six, without '=' at the end. For "A" (0x41) the loop
// emits 0x41 >> 2 = 16, 'Q'; the two bits left over, shifted up by four, give 16 again, so the
// text is "QQ".
std::string Base64Url(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    uint32_t buffer = 0;
    int bits = 0;
    // Read as unsigned: a negative char would be sign-extended and its ones would overwrite the
    // bits still waiting in the buffer.
    for (unsigned char byte : bytes) {
        // At most four bits wait here from the byte before. Used bits stay above them until they
        // are shifted out, which is why each digit is masked with 0x3F.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kDigits[(buffer >> bits) & 0x3F];
        }
    }
    if (bits > 0) text += kDigits[(buffer << (6 - bits)) & 0x3F];
    return text;
}

// A session token as the server signs it: header, claims and signature, each base64url.
std::string SessionToken(const Json& claims) {
    // Header and signature are the same in every token; only the claims differ between tests.
    return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(claims.dump()) + "." + Base64Url("sig");
}

// A log event carries its message in the name field. The failure tests depend on the order, as
// they look for the details in the entry right after the summary.
std::vector<std::string> Logs(Engine& engine) {
    std::vector<std::string> lines;
    for (const GameEvent& event : test::EventsOfType(engine, "log")) lines.push_back(event.name);
    return lines;
}

// Matches a part of an entry, and one entry may hold several lines of text.
bool Logged(Engine& engine, const std::string& part) {
    for (const std::string& line : Logs(engine)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// UserInterface::instance is static, so IdText needs a running game; tests that start a second one
// destroy the first beforehand.
class BackendManagerTest : public ::testing::Test {
protected:
    // A game whose server is `endpoint` (none when empty), started in a plain scene whose id label shows
    // kSceneText. The sign-in is sent in the first frame.
    std::unique_ptr<Engine> StartGame(const std::string& endpoint, double timeoutSeconds = 5.0) {
        auto engine = test::MakeGameEngine({}, [&](EngineSetup& setup) {
            setup.project.backend = BackendSettings{endpoint, kServerKey, timeoutSeconds};
            setup.dataFolder = folder.Path();
        });
        engine->GetScenes().LoadNow(test::FixtureScene("scenes/Plain"));
        // Set after the scene is loaded, which brings the label, and before the frame that sends
        // the sign-in.
        UserInterface::instance->playerIDText->text = kSceneText;
        engine->RunFrame(1.0 / 60.0);
        return engine;
    }

    // Waits for the worker's reply, then runs a frame to hand it over.
    static void FinishSignIn(Engine& engine) {
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(engine.GetHttp().WaitForReplies(10s));
        engine.RunFrame(1.0 / 60.0);
    }

    static std::string IdText() { return UserInterface::instance->playerIDText->text; }

    // Made anew for each test and kept through all its starts, so the device id and an override
    // file survive an engine reset.
    test::TempFolder folder{"backend"};
};

TEST_F(BackendManagerTest, SignsInByTheKeptDeviceIdAndShowsThePlayerId) {
    Json seen;
    std::string authorization;
    std::string target;
    LocalHttpServer server([&](const httplib::Request& request, httplib::Response& response) {
        // With exceptions turned off, a body that is not JSON becomes a discarded value, and the
        // comparison in the test fails instead of the handler throwing.
        seen = Json::parse(request.body, nullptr, false);
        authorization = request.get_header_value("Authorization");
        target = request.path + "?create=" + request.get_param_value("create");
        const Json claims = {{"tid", "t1"}, {"uid", "5f1b8e2c-0000-4000-8000-00000000abcd"}, {"usn", "Lea"}};
        response.set_content(Json{{"created", true}, {"token", SessionToken(claims)}}.dump(), "application/json");
    });
    auto engine = StartGame(server.Url());
    FinishSignIn(*engine);

    EXPECT_EQ(IdText(), "ID:5f1b8e2c-0000-4000-8000-00000000abcd");
    EXPECT_TRUE(Logged(*engine, "Backend sign-in succeeded"));
    EXPECT_TRUE(Logged(*engine, "Player ID: 5f1b8e2c-0000-4000-8000-00000000abcd"));
    EXPECT_EQ(target, "/v2/account/authenticate/device?create=true");
    // The key and the colon make 18 bytes, a multiple of three, so the text needs no '=' padding.
    // A key of another length would need it in a Basic header, and this helper adds none.
    EXPECT_EQ(authorization, "Basic " + Base64Url(std::string(kServerKey) + ":"));
    // The id sent is the installation's, kept in the data folder.
    const std::string deviceId = BackendManager::instance->ReturnMobileID();
    EXPECT_TRUE(DeviceId::IsValid(deviceId)) << deviceId;
    // Compares the whole body, so an additional field would fail too.
    EXPECT_EQ(seen, Json({{"id", deviceId}}));
    std::ifstream kept(folder / DeviceId::kFileName);
    std::string keptId;
    std::getline(kept, keptId);
    EXPECT_EQ(keptId, deviceId);
    for (const std::string& line : Logs(*engine)) EXPECT_EQ(line.find(kServerKey), std::string::npos) << line;

    // One attempt per start: a later scene's copy removes itself, the survivor does not sign in again.
    engine->GetScenes().LoadNow(test::FixtureScene("scenes/Plain"));
    // The frames and the wait below give a second request time to reach the server before the
    // requests are counted.
    test::RunFrames(*engine, 30);
    EXPECT_TRUE(engine->GetHttp().WaitForReplies(1s));
    EXPECT_EQ(server.Requests(), 1);

    // The next start of the same installation sends the same id.
    engine.reset();
    auto again = StartGame(server.Url());
    FinishSignIn(*again);
    // The handler overwrote this with the second start's body, so it is the new request that is
    // compared.
    EXPECT_EQ(seen, Json({{"id", deviceId}}));
    EXPECT_EQ(server.Requests(), 2);
}

TEST_F(BackendManagerTest, TheWorkerLeavesTheIdTextToTheMainThread) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(Json{{"token", SessionToken({{"uid", "u-42"}})}}.dump(), "application/json");
    });
    auto engine = StartGame(server.Url());
    // Waits without running a frame, unlike FinishSignIn, to look at the moment between the
    // reply's arrival and its handover.
    ASSERT_TRUE(engine->GetHttp().WaitForReplies(10s));
    // The reply is in; until a frame hands it over, no game object has changed.
    EXPECT_EQ(IdText(), kSceneText);
    EXPECT_FALSE(Logged(*engine, "Backend sign-in"));
    engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(IdText(), "ID:u-42");
}

// The report is a part of the log entry that follows the summary.
struct FailureCase {
    const char* name;
    LocalHttpServer::Handler handler;  // none: nothing listens
    const char* report;
};

TEST_F(BackendManagerTest, AFailedSignInIsLoggedAndChangesNothing) {
    // The returned handler holds its own copies of status and body, since it is called long after
    // this lambda has returned.
    const auto reply = [](int status, std::string body) {
        return [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        };
    };
    // The cases fail at different stages: the connection, the wait, the status, the size, the
    // JSON, the token and its claims. The oversized body has 102400 letters against a limit of
    // 65536 bytes.
    const FailureCase cases[] = {
        {"refused", reply(401, R"({"error":"Server key invalid","code":16,"message":"Server key invalid"})"),
         "refused the sign-in (HTTP 401)\nPOST http://127.0.0.1:"},
        {"slow",
         [](const httplib::Request&, httplib::Response& response) {
             // Well beyond the 0.4 s the game is given below.
             std::this_thread::sleep_for(1500ms);
             response.set_content("{}", "application/json");
         },
         "no reply within 0.4 s"},
        {"closed port", nullptr, "could not be reached"},
        {"malformed", reply(200, "<html>gateway</html>"), "reply is not JSON"},
        {"oversized", reply(200, R"({"token":")" + std::string(100 * 1024, 'a') + R"("})"), "larger than 65536 bytes"},
        {"no token", reply(200, R"({"created":true})"), "has no session token"},
        {"unreadable token", reply(200, R"({"token":"not-a-token"})"), "session token cannot be read"},
        {"token without a player", reply(200, Json{{"token", SessionToken({{"usn", "Lea"}})}}.dump()),
         "carries no usable player id"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // Declared before the engine, so the engine is destroyed first, while its server still
        // exists.
        std::optional<LocalHttpServer> server;
        if (failure.handler) server.emplace(failure.handler);
        auto engine = StartGame(server ? server->Url() : LocalHttpServer::ClosedPortUrl(), 0.4);
        FinishSignIn(*engine);
        // Room for a retry, which the request count below would reveal.
        test::RunFrames(*engine, 5);

        EXPECT_EQ(IdText(), kSceneText);
        const std::vector<std::string> logs = Logs(*engine);
        const auto failed = std::find(logs.begin(), logs.end(), "Backend sign-in failed");
        ASSERT_NE(failed, logs.end());
        // The summary must not be the last entry, or reading the one after it would run past the
        // end.
        ASSERT_NE(failed + 1, logs.end());
        EXPECT_NE((failed + 1)->find(failure.report), std::string::npos) << *(failed + 1);
        EXPECT_FALSE(Logged(*engine, "succeeded"));
        for (const std::string& line : logs) EXPECT_EQ(line.find(kServerKey), std::string::npos) << line;
        if (server) {
            EXPECT_EQ(server->Requests(), 1);
        }
    }
}

// The endpoint may carry a password, a path or a query, the server may echo the key: none of it reaches the log,
// and no outside text can start a log line of its own.
TEST_F(BackendManagerTest, TheLogCarriesNoCredentialAndNoForgedLine) {
    // The message repeats the key and continues with a line break and a false success line.
    LocalHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.status = 401;
        response.set_content(
            Json{{"message", std::string("Server key ") + kServerKey + " invalid\r\nBackend sign-in succeeded"}}.dump(),
            "application/json");
    });
    const std::string origin = server.Url();
    const std::string hostPort = origin.substr(std::string("http://").size());
    const std::pair<std::string, std::string> endpoints[] = {
        {"http://lea:PASSWORD@" + hostPort + "/PATHSECRET", "POST " + origin + ": "},
        {origin + "/\r\nBackend sign-in succeeded", "POST (not a URL)"},
        {"ftp://lea:PASSWORD@" + hostPort + "\nBackend sign-in succeeded", "endpoint: (not a URL)"},
    };
    for (const auto& [endpoint, where] : endpoints) {
        SCOPED_TRACE(endpoint);
        auto engine = StartGame(endpoint, 2.0);
        // An endpoint that is turned down may leave no reply to wait for, so a wait that fails is
        // no error here; the log is checked either way.
        if (engine->GetHttp().WaitForReplies(5s)) engine->RunFrame(1.0 / 60.0);
        EXPECT_TRUE(Logged(*engine, where)) << ::testing::PrintToString(Logs(*engine));
        for (const std::string& line : Logs(*engine)) {
            for (const char* secret : {kServerKey, "PASSWORD", "PATHSECRET", "\r"}) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
            // The report is the summary and one line of details; nothing else starts a line.
            EXPECT_EQ(line.find("\nBackend"), std::string::npos) << line;
        }
        EXPECT_FALSE(Logged(*engine, "ID:"));
    }
    // Only the first endpoint leads to a request; the other two are turned down before anything is
    // sent.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(BackendManagerTest, WithNoServerConfiguredTheSignInFailsAtOnce) {
    // FinishSignIn is not called: the one frame in StartGame has to be enough for the failure to
    // be logged.
    auto engine = StartGame("");
    EXPECT_EQ(IdText(), kSceneText);
    const std::vector<std::string> logs = Logs(*engine);
    const auto failed = std::find(logs.begin(), logs.end(), "Backend sign-in failed");
    ASSERT_NE(failed, logs.end());
    ASSERT_NE(failed + 1, logs.end());
    EXPECT_NE((failed + 1)->find("no game server is configured"), std::string::npos) << *(failed + 1);
}

TEST_F(BackendManagerTest, TheOverrideBesideTheSavedSettingsPicksTheServer) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(Json{{"token", SessionToken({{"uid", "from-override"}})}}.dump(), "application/json");
    });
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(folder / "backend.json") << Json{{"endpoint", server.Url()}}.dump();
    auto engine = StartGame("");
    FinishSignIn(*engine);
    EXPECT_EQ(IdText(), "ID:from-override");

    // A damaged override is named in the log and the project's settings (no server) apply.
    engine.reset();
    // Opening the stream empties the earlier file. The endpoint is now a number where a text is
    // needed.
    std::ofstream(folder / "backend.json") << R"({"endpoint": 7})";
    engine = StartGame("");
    EXPECT_TRUE(Logged(*engine, "backend.json"));
    EXPECT_TRUE(Logged(*engine, "no game server is configured"));
    // Still the one request of the first start.
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace leapling
