/*
 * Checks how background layers trail the camera: on each physics step a layer's local position
 * becomes the camera's x and y times the layer's factor, plus a shared offset. The fixture makes a
 * camera and three layers, and MakeParallax ties some of them to a component. MoveCamera then
 * places the camera and runs one frame, after which Local reads the result.
 */
#include "camera/BackgroundParallax.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/GameTestEngine.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

constexpr double kFrame = 1.0 / 50.0;  // one physics step a frame

class BackgroundParallaxTest : public testing::Test {
protected:
    void SetUp() override {
        test::GameEngineOptions options;
        options.bootstrapPrefabs = false;
        engine_ = test::MakeGameEngine(std::move(options));
        World& world = engine_->GetWorld();
        camera_ = &world.CreateObject("Camera");
        // The layers hang under a moved parent: their local positions are set, not their world ones.
        SceneObject& background = world.CreateObject("Background");
        background.GetTransform().SetPosition({100, 50, 0});
        for (const char* name : {"Pinned", "Half", "Sky"})
            layers_.push_back(&world.CreateObject(name, &background.GetTransform()));
    }

    // Gives the component the first `layerCount` layers, so the count must not exceed the three
    // made in SetUp. The number of factors may differ from it, which is how a layer without a
    // factor is tested. The fields are filled before Build, while the object is still unbuilt.
    BackgroundParallax& MakeParallax(std::vector<float> factors, size_t layerCount) {
        SceneObject& object = engine_->GetWorld().CreateUnbuiltObject("Parallax", nullptr);
        auto& parallax = object.AddComponent<BackgroundParallax>();
        parallax.Camera = camera_;
        for (size_t i = 0; i < layerCount; ++i) parallax.Layers.emplace_back(layers_[i]);
        parallax.MultiplicationFactor = std::move(factors);
        parallax.offset = {1, -2, 3};
        engine_->GetWorld().Build(object);
        return parallax;
    }

    // The position is set before the frame, so the physics step inside that frame already sees the
    // new one.
    void MoveCamera(Vector3 to) {
        camera_->GetTransform().SetPosition(to);
        engine_->RunFrame(kFrame);
    }

    Vector3 Local(size_t layer) const { return layers_[layer]->GetTransform().LocalPosition(); }

    std::unique_ptr<Engine> engine_;
    SceneObject* camera_ = nullptr;
    std::vector<SceneObject*> layers_;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// With the camera at (10, 4, -10), the layer with factor 0.5 lands at (10 * 0.5 + 1, 4 * 0.5 - 2,
// 3) = (6, 0, 3). Depth comes from the offset alone.
TEST_F(BackgroundParallaxTest, EachLayerFollowsTheCameraByItsFactorPlusTheOffset) {
    MakeParallax({0.0f, 0.5f, 1.0f}, 3);
    for (const Vector3 camera : {Vector3{0, 0, -10}, Vector3{10, 4, -10}, Vector3{-6, 20, -10}}) {
        SCOPED_TRACE(camera.x);
        MoveCamera(camera);
        ExpectNear(Local(0), {1, -2, 3});                                     // pinned at the offset
        ExpectNear(Local(1), {camera.x * 0.5f + 1, camera.y * 0.5f - 2, 3});  // half the camera's moves
        ExpectNear(Local(2), {camera.x + 1, camera.y - 2, 3});                // the camera's, whatever its depth
    }
}

TEST_F(BackgroundParallaxTest, LayersStandStillWhileNoPhysicsStepsRun) {
    MakeParallax({0.0f, 0.5f, 1.0f}, 3);
    MoveCamera({4, 2, -10});
    // At time scale 0 a frame brings no physics step, so the layer keeps the (3, -1, 3) it got
    // from the camera at (4, 2).
    engine_->GetTime().SetTimeScale(0.0f);
    MoveCamera({30, 9, -10});  // the camera's victory glide moves it in real time
    ExpectNear(Local(1), {3, -1, 3});
    engine_->GetTime().SetTimeScale(1.0f);
    // The camera is already there; this frame only lets a step run, and the layer catches up in
    // one go to (30 * 0.5 + 1, 9 * 0.5 - 2, 3).
    MoveCamera({30, 9, -10});
    ExpectNear(Local(1), {16, 2.5f, 3});
}

TEST_F(BackgroundParallaxTest, NoLayersMoveNothingAndALayerWithoutAFactorStaysPut) {
    MakeParallax({}, 0);
    MoveCamera({5, 5, -10});
    for (size_t i = 0; i < layers_.size(); ++i) ExpectNear(Local(i), {0, 0, 0});

    // The earlier component is still in the world but holds no layers, so it cannot disturb this
    // one.
    MakeParallax({0.5f}, 2);
    MoveCamera({8, 2, -10});
    ExpectNear(Local(0), {5, -1, 3});
    ExpectNear(Local(1), {0, 0, 0});
    bool told = false;
    for (const GameEvent& event : test::EventsOfType(*engine_, "log")) {
        told = told || event.name.find("2 layers but 1 factors") != std::string::npos;
    }
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace leapling
