/*
 * Runs a cracking block frame by frame and reads its collider, its animation state and its
 * cracking flag. The first test follows one full cycle under a standing player: crack, crumble,
 * fall, rebuild and crack again. Its checks depend on the frames run so far, so changing one count
 * shifts those after it. The second test starts the crack with a moving crate in place of the
 * player.
 */
#include "elements/CrackingBlock.h"
#include "elements/ElementTestScene.h"
#include "elements/ReactToCrackingBlock.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::ElementTestScene;
using test::PlayerSetup;

// The shipped crack animation lasts 0.6 s and calls StartRespawn at its end.
constexpr int kCrackFrames = 30;

TEST(CrackingBlockTest, StandingOnABlockCracksItOnceThenItGoesLetsThePlayerFallAndRebuildsAfterItsTime) {
    ElementTestScene scene;
    scene.AddServices();
    CrackingBlock& block = scene.AddCrackingBlock("Block", {0.0f, 0.0f}, 1.0f);
    const Animator& animator = *block.GetComponent<Animator>();
    const Collider2D& collider = *block.GetComponent<Collider2D>();
    // The 1 x 1 player stands on the block's top, cracking it in every physics step it stays.
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(0.0f, 1.0f).Gravity(1.0f));
    scene.RunFrames(1);
    EXPECT_TRUE(block.cracking);
    EXPECT_EQ(animator.CurrentStateName(), "Cracking");
    // Brings the total to 28 frames, two short of the crack's end. The four frames run next reach
    // 32, so the moment the block goes is held between the two checks.
    scene.RunFrames(kCrackFrames - 3);
    EXPECT_TRUE(collider.IsEnabled()) << "solid while it crumbles";
    EXPECT_EQ(animator.CurrentStateName(), "Cracking") << "standing on it does not start the crack again";
    EXPECT_NEAR(player.GetTransform().Position().y, 1.0f, 0.02f);

    scene.RunFrames(4);
    EXPECT_FALSE(collider.IsEnabled()) << "crumbled at the end of the one crack";
    // The flag stays set while the block is gone and is cleared when it returns, not when the
    // crack animation ends.
    EXPECT_TRUE(block.cracking);
    scene.RunFrames(20);
    EXPECT_LT(player.GetTransform().Position().y, 0.5f) << "fell through";

    scene.RunFrames(35);  // 1 s after it went
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_FALSE(block.cracking);
    scene.RunFrames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Whole") << "rebuilt, and nothing left to crack it again";
    // Called directly, since the player has fallen away and nothing stands on the block any more.
    block.Crack();
    scene.RunFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Cracking") << "and it cracks again";
}

TEST(CrackingBlockTest, ABodyThatReactsCracksABlockByBumpingItFromAnySide) {
    struct Bump {
        const char* name;
        Vector2 start;
        Vector2 velocity;
    };
    // Each crate starts one unit from the block's centre and moves towards it at 3 units a second.
    const Bump bumps[] = {{"from the side", {-1.0f, 0.0f}, {3.0f, 0.0f}}, {"from below", {0.0f, -1.0f}, {0.0f, 3.0f}}};
    for (const Bump& bump : bumps) {
        SCOPED_TRACE(bump.name);
        ElementTestScene scene;
        CrackingBlock& block = scene.AddCrackingBlock("Block", {0.0f, 0.0f}, 1.0f);
        SceneObject& crate = scene.AddCrate("Crate", bump.start);
        crate.AddComponent<ReactToCrackingBlock>();
        crate.GetComponent<Rigidbody2D>()->SetVelocity(bump.velocity);
        // 15 frames are 0.3 s, half the length of the crack, so the animation is still running
        // when it is read.
        scene.RunFrames(15);
        EXPECT_TRUE(block.cracking);
        EXPECT_EQ(block.GetComponent<Animator>()->CurrentStateName(), "Cracking");
    }
}

}  // namespace
}  // namespace leapling
