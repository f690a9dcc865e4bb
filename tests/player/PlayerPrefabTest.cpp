/*
 * Checks the "Player" prefab as the project ships it, in two ways. Some tests instantiate it or
 * load a map inside the test process and read component fields or the error text. The others start
 * the built executable headless with a fixture scene and an input script, have it write a JSON
 * report, and judge the player by the position and state found there. Those runs go through a
 * shell and a temporary file, so the exit status has to be checked before the report is worth
 * reading.
 */
#include "elements/ReactToTeleportPad.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Dash.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTestScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace leapling {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kFixtures = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "player";

TEST(PlayerPrefabTest, ThePlayersRaysLeaveOutItsOwnLayer) {
    test::PlayerTestScene scene;
    Engine& engine = scene.GetEngine();
    SceneObject& object = *engine.Instantiate(engine.GetContent().GetPrefab("Player"), {}, {});
    const PlayerMovement* player = object.GetComponent<PlayerMovement>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(object.Tag(), "Player");
    EXPECT_TRUE(object.GetComponent<Rigidbody2D>()->freezeRotation);
    // A ray that starts inside the player's own collider would report it.
    const int ownLayer = 1 << object.Layer();
    // LayerMask turns a list of layer names into one bit per layer, so the AND gives 0 exactly
    // when the player's own layer isn't in the list. On layer 3, for example, the bit to be
    // missing would be 1 << 3 = 8.
    PhysicsWorld& physics = engine.GetPhysics();
    EXPECT_EQ(physics.LayerMask(player->groundLayerMask) & ownLayer, 0);
    EXPECT_EQ(physics.LayerMask(player->wallLayerMask) & ownLayer, 0);
    EXPECT_GE(player->groundRaycasts, 2);
}

TEST(PlayerPrefabTest, AGroundRayCountPastItsBoundStopsTheLoadWithAContentError) {
    test::PlayerTestScene scene;
    const std::filesystem::path map = kFixtures / "TooManyRays.tmj";
    // The exception is caught by hand because its full text is compared. A load that goes through
    // reaches ADD_FAILURE, so a missing error can't pass unnoticed.
    try {
        scene.GetEngine().GetScenes().LoadNow(map.string());
        ADD_FAILURE() << "two billion ground rays loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  map.generic_string() +
                      ": object 'Player' #2: field 'PlayerMovement.groundRaycasts': must be from 0 to 64 rays, got "
                      "2000000000");
    }
}

// Gamepads come and go mid-level: the player stops with the one unplugged and runs again on whichever is there.
TEST(PlayerPrefabTest, PlayResumesWithTheGamepadThatIsThere) {
    // Plays the scene from the start for the given number of frames and returns the player's final
    // x. Each sample is a separate run with the same input script, so comparing samples relies on
    // the runs repeating each other.
    const auto playerX = [](int frames) {
        // The process id keeps test processes running side by side from sharing a report. Within
        // one process the name is reused, which works because each call removes the file before
        // the next begins.
        const std::filesystem::path report =
            std::filesystem::temp_directory_path() / ("leapling-pads-" + std::to_string(::getpid()) + ".json");
        const std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless --scene " +
            (kFixtures / "RunToWall.tmj").string() + " --input " + (kFixtures / "PadSwap.txt").string() + " --frames " +
            std::to_string(frames) + " --track Player --report " + report.string() + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so can't be
        // used in a lambda that returns a float.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        Json run;
        std::ifstream(report) >> run;
        std::filesystem::remove(report);
        return run["objects"]["Player"]["position"][0].get<float>();
    };
    // The samples stand at the ends of 30-frame stretches, in which the script swaps the pads.
    // Each difference between neighbours therefore covers one stretch of running or of standing
    // still.
    const float x[] = {playerX(1), playerX(30), playerX(60), playerX(90), playerX(120), playerX(150)};
    EXPECT_GT(x[1] - x[0], 2.0f) << "runs on the first gamepad";
    EXPECT_NEAR(x[2], x[1], 0.05f) << "stops once it is unplugged";
    EXPECT_GT(x[3] - x[2], 2.0f) << "runs on the second gamepad";
    EXPECT_NEAR(x[4], x[3], 0.05f) << "stops once that one is unplugged too";
    EXPECT_GT(x[5] - x[4], 2.0f) << "runs on the first gamepad, plugged back";
}

TEST(PlayerPrefabTest, ThePlayerTeleportsAndDashesOnTheProjectsDashButton) {
    test::PlayerTestScene scene;
    Engine& engine = scene.GetEngine();
    SceneObject& object = *engine.Instantiate(engine.GetContent().GetPrefab("Player"), {}, {});
    const ReactToTeleportPad* teleports = object.GetComponent<ReactToTeleportPad>();
    ASSERT_NE(teleports, nullptr);
    EXPECT_GT(teleports->cooldown, 0.0f) << "else an arrival is sent straight back";
    const Dash* dash = object.GetComponent<Dash>();
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->inputName, "Dash");
    // The dash component knows its button by name alone, so the project's input settings must hold
    // a binding with the same name or the dash could not be triggered.
    const std::vector<ButtonBinding>& buttons = engine.GetProject().input.buttons;
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const ButtonBinding& b) { return b.name == "Dash"; }));
    EXPECT_GT(dash->dashSpeed, 0.0f);
    EXPECT_GT(dash->dashTime, dash->minCooldownToStop) << "a blocked dash can end early";
}

TEST(PlayerPrefabTest, TheRunnerPlaysThePlayerIntoAWall) {
    // The file name starts differently from that of the gamepad test, so the two don't share a
    // report within one process.
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("leapling-player-run-" + std::to_string(::getpid()) + ".json");
    const std::string command = std::string(LEAPLING_EXECUTABLE) + " --headless --scene " +
        (kFixtures / "RunToWall.tmj").string() + " --input " + (kFixtures / "RunRight.txt").string() +
        " --frames 220 --track Player --report " + report.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Ends the test here if the run failed, since parsing a report that was never written would
    // only hide the real cause.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Json run;
    std::ifstream(report) >> run;
    std::filesystem::remove(report);

    const Json& player = run["objects"]["Player"];
    const Json& movement = player["components"]["PlayerMovement"];
    // Standing on the floor (top at y = 2) against the wall (left side at x = 18), held by the right wall ray.
    EXPECT_NEAR(player["position"][0].get<float>(), 18.0f - 0.3f, 0.03f);
    // The pivot rests 0.45 above the floor, which gives y = 2.45, and 0.3 short of the wall, which
    // gives x = 17.7.
    EXPECT_NEAR(player["position"][1].get<float>(), 2.0f + 0.45f, 0.03f);
    EXPECT_EQ(movement["isGrounded"], true);
    EXPECT_EQ(movement["groundObjects"], Json::parse(R"(["Ground"])"));
    EXPECT_EQ(movement["hitRightWall"], true);
    EXPECT_EQ(movement["hitLeftWall"], false);
    EXPECT_EQ(movement["renderersToFlip"], Json::parse(R"(["Skin0", "Skin1", "Skin2", "Skin3"])")) << "every skin";
    EXPECT_EQ(player["components"]["Rigidbody2D"]["velocity"][0], 0.0);
}

}  // namespace
}  // namespace leapling
