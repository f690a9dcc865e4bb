/*
 * Checks that ReactToJumper, ReactToFan and ReactToWater, each put on an object with a collider
 * but no Rigidbody2D, end the next frame in a content error that names the object, the reaction
 * and the missing body.
 */
#include "elements/ElementTestScene.h"
#include "elements/ReactToFan.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace leapling {
namespace {

using ::testing::HasSubstr;

struct MissingBodyCase {
    const char* message;
    std::function<void(SceneObject&)> addReaction;
};

TEST(ReactionSetupTest, AReactionWithoutABodyStopsTheSceneNamingTheObjectAndWhatIsMissing) {
    const MissingBodyCase cases[] = {
        {"object Crate: ReactToJumper needs a Rigidbody2D", [](SceneObject& o) { o.AddComponent<ReactToJumper>(); }},
        {"object Crate: ReactToFan needs a Rigidbody2D", [](SceneObject& o) { o.AddComponent<ReactToFan>(); }},
        {"object Crate: ReactToWater needs a Rigidbody2D", [](SceneObject& o) { o.AddComponent<ReactToWater>(); }},
    };
    for (const MissingBodyCase& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh scene for each case keeps one case's broken crate from raising the error that
        // the next case reads.
        test::ElementTestScene scene;
        SceneObject& crate = scene.GetEngine().GetWorld().CreateObject("Crate");
        crate.AddComponent<BoxCollider2D>();
        c.addReaction(crate);
        // A substring match, so the error may carry other text around this message.
        EXPECT_THAT(scene.ContentErrorOfNextFrame(), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace leapling
