/*
 * Pins down the order in which World and Engine call components, and when created, switched-off or
 * destroyed objects appear in and vanish from calls and look-ups. Recorder and Ticker note their
 * callbacks in the engine's event log, and tests compare that log, whole or for one frame, with an
 * exact list. Events before the first RunFrame count as frame 0. Creation and destruction
 * callbacks run at once, OnStart waits for a frame, and destroyed components stay listed on their
 * object until a frame ends.
 */
#include "engine/core/World.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::Calls;
using test::CallsInFrame;
using test::Probe;
using test::Recorder;
using ::testing::ElementsAre;

// Notes each frame's routine resume, to place routines among the other calls.
class Ticker : public Recorder {
public:
    // Replaces the Recorder's version without noting itself, which is why no "OnStart" shows up in
    // the expected lists for a Ticker.
    void OnStart() override { StartRoutine(Tick()); }
    void OnFrame() override { Note("OnFrame"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnLateFrame() override { Note("OnLateFrame"); }

private:
    Routine Tick() {
        // Never ends by itself, so a missing "Routine" note in a later frame means the world
        // stopped it. The wait comes first, so the frame that starts the component has no such
        // note.
        for (;;) {
            co_await NextFrame{};
            Note("Routine");
        }
    }
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest() { engine->GetTypes().Register<Ticker>("Ticker"); }

    SceneObject& Make(const std::string& name, Transform* parent = nullptr) { return world.CreateObject(name, parent); }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    // Needs the engine to exist already, so it has to stay below it in declaration order.
    World& world = engine->GetWorld();
};

TEST_F(WorldTest, AFrameRunsPhysicsStepsThenFrameUpdatesThenRoutinesThenLateUpdates) {
    Make("T").AddComponent<Ticker>();
    engine->RunFrame(0.04);  // two physics steps of 0.02 s
    engine->RunFrame(0.04);
    // Frame 1 is checked because frame 0 also holds the creation calls and no routine resume yet.
    EXPECT_THAT(CallsInFrame(*engine, 1),
                ElementsAre("T.OnPhysicsStep", "T.OnPhysicsStep", "T.OnFrame", "T.Routine", "T.OnLateFrame"));
}

TEST_F(WorldTest, CreationHappensAtOnceAndStartBeforeTheFirstStepOrFrame) {
    SceneObject& object = Make("R");
    object.AddComponent<Recorder>();
    EXPECT_THAT(Calls(*engine), ElementsAre("R.OnCreate", "R.OnEnable"));
    engine->RunFrame(0.02);
    EXPECT_THAT(CallsInFrame(*engine, 0),
                ElementsAre("R.OnCreate", "R.OnEnable", "R.OnStart", "R.OnPhysicsStep", "R.OnFrame", "R.OnLateFrame"));
}

TEST_F(WorldTest, SwitchedOffComponentGetsNoUpdatesButKeepsItsRoutines) {
    Ticker& ticker = Make("T").AddComponent<Ticker>();
    engine->RunFrame(0.02);
    ticker.SetEnabled(false);
    // Drops the OnDisable note as well, leaving just what the switched-off component receives
    // during the next frame.
    test::ClearEvents(*engine);
    engine->RunFrame(0.02);
    EXPECT_THAT(Calls(*engine), ElementsAre("T.Routine"));
    EXPECT_FALSE(ticker.IsActiveAndEnabled());
}

TEST_F(WorldTest, StartWaitsUntilTheComponentIsFirstSwitchedOn) {
    Recorder& recorder = Make("R").AddComponent<Recorder>();
    // The component is switched on as soon as it is added, so OnEnable has already been noted and
    // this adds OnDisable. OnStart is still held back because no frame has run.
    recorder.SetEnabled(false);
    engine->RunFrame(0.02);
    EXPECT_THAT(Calls(*engine), ElementsAre("R.OnCreate", "R.OnEnable", "R.OnDisable"));
    test::ClearEvents(*engine);
    recorder.SetEnabled(true);
    engine->RunFrame(0.02);
    // Off and on between frames gives another OnDisable and OnEnable pair, but OnStart is not
    // called a second time.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    engine->RunFrame(0.02);
    EXPECT_THAT(Calls(*engine),
                ElementsAre("R.OnEnable", "R.OnStart", "R.OnPhysicsStep", "R.OnFrame", "R.OnLateFrame", "R.OnDisable",
                            "R.OnEnable", "R.OnPhysicsStep", "R.OnFrame", "R.OnLateFrame"));
}

TEST_F(WorldTest, InactiveParentsHoldBackCreationAndDeactivationStopsRoutinesForGood) {
    SceneObject& parent = Make("P");
    parent.SetActive(false);
    SceneObject& child = Make("C", &parent.GetTransform());
    child.AddComponent<Ticker>();
    // The child's own switch is still on; it is the parent that makes it inactive, and that alone
    // holds back even OnCreate.
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    engine->RunFrame(0.02);
    EXPECT_TRUE(Calls(*engine).empty());

    // Switching the parent on delivers the delayed OnCreate and OnEnable at once. The routine
    // starts in the first of the two frames and so is first resumed in the second.
    parent.SetActive(true);
    engine->RunFrame(0.02);
    engine->RunFrame(0.02);
    EXPECT_THAT(Calls(*engine),
                ElementsAre("C.OnCreate", "C.OnEnable", "C.OnPhysicsStep", "C.OnFrame", "C.OnLateFrame",
                            "C.OnPhysicsStep", "C.OnFrame", "C.Routine", "C.OnLateFrame"));
    test::ClearEvents(*engine);
    parent.SetActive(false);
    parent.SetActive(true);
    engine->RunFrame(0.02);
    // Back on, but the routine it had is gone; the start does not repeat.
    EXPECT_THAT(Calls(*engine),
                ElementsAre("C.OnDisable", "C.OnEnable", "C.OnPhysicsStep", "C.OnFrame", "C.OnLateFrame"));
}

TEST_F(WorldTest, DestroyTakesEffectAtOnceAndFreesAtTheEndOfTheFrame) {
    SceneObject& parent = Make("P");
    parent.AddComponent<Recorder>();
    SceneObject& child = Make("C", &parent.GetTransform());
    Recorder& childRecorder = child.AddComponent<Recorder>();
    Ref<SceneObject> parentRef = parent;
    Ref<Recorder> childRef = childRecorder;
    // Counted with both objects alive, so the later "before - 2" covers the parent and the child
    // destroyed along with it.
    const size_t before = world.ObjectCount();
    engine->RunFrame(0.02);
    test::ClearEvents(*engine);

    world.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.FindObject("C"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    // The whole subtree is disabled before any of it gets OnDestroy, with the parent ahead of the
    // child in both passes.
    EXPECT_THAT(Calls(*engine), ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));

    EXPECT_EQ(world.ObjectCount(), before - 2);
    engine->RunFrame(0.02);
    EXPECT_EQ(Calls(*engine).size(), 4u);  // no calls after destruction
}

TEST_F(WorldTest, AComponentDestroyedOnItsOwnLeavesItsObjectAtTheEndOfTheFrame) {
    SceneObject& kept = Make("K");
    Recorder& gone = kept.AddComponent<Recorder>();
    kept.AddComponent<Ticker>();
    SceneObject& other = Make("O");
    other.AddComponent<Recorder>();
    world.Destroy(gone);
    EXPECT_EQ(kept.Components().size(), 2u) << "listed, destroyed, until the frame ends";
    engine->RunFrame(0.02);
    ASSERT_EQ(kept.Components().size(), 1u);
    EXPECT_NE(kept.GetComponent<Ticker>(), nullptr);
    // The clean-up at the end of the frame must leave components of other objects alone.
    EXPECT_EQ(other.Components().size(), 1u);

    // One destroyed just before its object goes with the object.
    SceneObject& doomed = Make("D");
    world.Destroy(doomed.AddComponent<Recorder>());
    world.Destroy(doomed);
    // Taken after the object is destroyed, when it no longer counts. An unchanged number after the
    // frame shows that freeing it does not subtract it twice.
    const size_t before = world.ObjectCount();
    engine->RunFrame(0.02);
    EXPECT_EQ(world.FindObject("D"), nullptr);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_EQ(kept.Components().size(), 1u);
}

TEST_F(WorldTest, DestroyAfterADelayWaitsForThatMuchGameTime) {
    SceneObject& object = Make("Doomed");
    Ref<SceneObject> ref = object;
    world.Destroy(object, 0.5f);
    // At 60 frames per second 0.5 s is 30 frames, so 29 of them leave the object one frame short.
    // The frozen frame adds nothing, and the next one at normal speed completes the delay.
    for (int frame = 0; frame < 29; ++frame) engine->RunFrame(1.0 / 60.0);
    EXPECT_TRUE(ref);
    engine->GetTime().SetTimeScale(0.0f);  // game time stands still, so the delay does too
    engine->RunFrame(1.0 / 60.0);
    EXPECT_TRUE(ref);
    engine->GetTime().SetTimeScale(1.0f);
    engine->RunFrame(1.0 / 60.0);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, LookUpsSearchTheObjectChildrenParentsAndScene) {
    SceneObject& root = Make("Root");
    SceneObject& middle = Make("Middle", &root.GetTransform());
    SceneObject& leaf = Make("Leaf", &middle.GetTransform());
    Probe& leafProbe = leaf.AddComponent<Probe>();
    Recorder& rootRecorder = root.AddComponent<Recorder>();

    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &leafProbe);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &rootRecorder);
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &leafProbe);  // the object itself counts
    EXPECT_EQ(middle.GetComponent<Probe>(), nullptr);

    // Makes the leaf inactive through its parent. Searches then skip it unless passed true, while
    // the path look-up by Find still reaches it.
    middle.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &leafProbe);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), &leafProbe);
    EXPECT_EQ(world.FindObject("Leaf"), nullptr);
    EXPECT_EQ(world.FindObject("Leaf", true), &leaf);
    EXPECT_EQ(root.GetTransform().Find("Middle/Leaf"), &leaf.GetTransform());

    Make("Other").AddComponent<Probe>();
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
}

// The order is depth first: an object's own components in the order added, then each child's
// subtree in turn. A component already destroyed is left out even when inactive ones are asked
// for.
TEST_F(WorldTest, ComponentsInChildrenComeInHierarchyOrderNotCreationOrder) {
    SceneObject& root = Make("Root");
    SceneObject& first = Make("First", &root.GetTransform());
    SceneObject& second = Make("Second", &root.GetTransform());
    SceneObject& hidden = Make("Hidden", &root.GetTransform());
    Probe& secondProbe = second.AddComponent<Probe>();
    Probe& hiddenProbe = hidden.AddComponent<Probe>();
    SceneObject& grandchild = Make("Grandchild", &first.GetTransform());  // made last, found before Second
    Probe& grandchildProbe = grandchild.AddComponent<Probe>();
    Probe& rootFirst = root.AddComponent<Probe>();
    Probe& rootSecond = root.AddComponent<Probe>();
    Probe& gone = first.AddComponent<Probe>();
    world.Destroy(gone);
    hidden.SetActive(false);

    EXPECT_THAT(root.GetComponentsInChildren<Probe>(),
                ElementsAre(&rootFirst, &rootSecond, &grandchildProbe, &secondProbe));
    EXPECT_THAT(root.GetComponentsInChildren<Probe>(true),
                ElementsAre(&rootFirst, &rootSecond, &grandchildProbe, &secondProbe, &hiddenProbe));
    // The object the search starts from is held to the same rule as its children, so an inactive
    // start finds nothing by default.
    EXPECT_TRUE(hidden.GetComponentsInChildren<Probe>().empty());
}

TEST_F(WorldTest, MessagesReachEveryComponentWithThatMethod) {
    SceneObject& object = Make("Target");
    Probe& first = object.AddComponent<Probe>();
    Probe& second = object.AddComponent<Probe>();
    object.AddComponent<Recorder>();

    // The return value is the number of components that took the message, and zero receivers is no
    // error. The Recorder has no "Bump" or "Add", so two Probes answer.
    EXPECT_EQ(object.SendMessage("Bump"), 2);
    EXPECT_EQ(object.SendMessage("Add", 5), 2);
    EXPECT_EQ(object.SendMessage("Add", 2.9f), 2);  // numbers convert to the parameter type
    EXPECT_EQ(object.SendMessage("Ping"), 1);
    EXPECT_EQ(object.SendMessage("NoSuchMethod"), 0);
    // 1 from "Bump", 5 from the first "Add" and 2 from 2.9 cut to a whole number.
    EXPECT_EQ(first.Bumps(), 8);
    EXPECT_EQ(second.Bumps(), 8);
    EXPECT_THAT(Calls(*engine).back(), "Target.Ping");
}

// Destroys the named object, then itself, from inside its frame update.
class Destroyer : public Component {
public:
    std::string victim;
    static void Reflect(TypeBuilder<Destroyer>& type) { type.Field("victim", &Destroyer::victim); }
    void OnFrame() override {
        // The look-up gives null once the victim is gone, so a missing victim is skipped.
        if (SceneObject* target = GetObject().GetWorld().FindObject(victim)) target->Destroy();
        GetObject().Destroy();
    }
};

TEST_F(WorldTest, DestroyingDuringTheFrameIsSafeForLaterComponents) {
    engine->GetTypes().Register<Destroyer>("Destroyer");
    // Made before the victim, so its frame update comes first and the victim's own OnFrame must be
    // skipped within the same pass.
    Make("Killer").AddComponent<Destroyer>().victim = "Victim";
    Make("Victim").AddComponent<Recorder>();
    engine->RunFrame(0.02);
    engine->RunFrame(0.02);
    // The victim got its physics step before the killer's frame update, and nothing after.
    EXPECT_THAT(Calls(*engine),
                ElementsAre("Victim.OnCreate", "Victim.OnEnable", "Victim.OnStart", "Victim.OnPhysicsStep",
                            "Victim.OnDisable", "Victim.OnDestroy"));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace leapling
