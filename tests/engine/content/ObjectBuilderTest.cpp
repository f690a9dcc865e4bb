#include "engine/content/ObjectBuilder.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/Prefab.h"

#include "support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace leapling {
namespace {

using test::Probe;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path kContent = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "content";

// Notes, when created, the count of the Probe it watches.
class Witness : public Component {
public:
    Ref<Probe> watched;
    static void Reflect(TypeBuilder<Witness>& type) { type.Field("watched", &Witness::watched); }
    void OnCreate() override {
        test::Note(*this, watched ? "sees count " + std::to_string(watched->count) : std::string("sees nothing"));
    }
};

SceneObject& Child(SceneObject& object, std::string_view path) {
    Transform* found = object.GetTransform().Find(path);
    if (found == nullptr) throw std::runtime_error("no child " + std::string(path) + " under " + object.Name());
    return found->Owner();
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Crate.json holds a Lid child and "Jewel", an instance of Gem.json with its own node settings and overrides.
class ObjectBuilderTest : public ::testing::Test {
protected:
    ObjectBuilderTest() {
        engine->GetTypes().Register<Witness>("Witness");
        engine->GetContent().SetSceneFolder(kContent);
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
};

TEST_F(ObjectBuilderTest, NestedInstancesTakeTheirPrefabThenTheNodeSettingsAndOverrides) {
    SceneObject& crate = *engine->Instantiate(engine->GetContent().GetPrefab("Crate"), {}, Quaternion::Identity());
    SceneObject& lid = Child(crate, "Lid");
    SceneObject& jewel = Child(crate, "Jewel");
    SceneObject& shine = Child(crate, "Jewel/Shine");

    // The node's name and transform replace the nested prefab's; what the node does not set stays as in Gem.json.
    EXPECT_EQ(jewel.Tag(), "Coin");
    ExpectNear(jewel.GetTransform().LocalPosition(), {0.25f, 1.0f});
    EXPECT_NEAR(jewel.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(shine.GetTransform().LocalScale(), Vector3(2, 2, 1));
    ASSERT_NE(jewel.GetComponent<Recorder>(), nullptr);

    Probe& gem = *jewel.GetComponent<Probe>();
    EXPECT_FLOAT_EQ(gem.speed, 4.0f);
    EXPECT_EQ(gem.label, "inner");
    // An override's reference is written in Crate.json, so its path starts at the Crate; Gem.json's own
    // references start at the Gem instance.
    EXPECT_EQ(gem.target.Get(), &lid);
    ASSERT_EQ(gem.items.size(), 2u);
    EXPECT_EQ(gem.items[0].Get(), &jewel);

    Probe& glow = *shine.GetComponent<Probe>();
    EXPECT_EQ(glow.count, 9);
    const Color green{0.0f, 1.0f, 0.0f, 1.0f};  // "#ff00ff00"
    EXPECT_EQ(glow.tint, green);
    EXPECT_FALSE(glow.IsEnabled());

    EXPECT_EQ(crate.GetComponent<Probe>()->recorder.Get(), lid.GetComponent<Recorder>());
}

TEST_F(ObjectBuilderTest, InstantiateMakesIndependentCopiesAtThePositionAndRotationAsked) {
    const Prefab& prefab = engine->GetContent().GetPrefab("Crate");
    EXPECT_THAT(test::Calls(*engine), IsEmpty());  // checking the prefab on first load makes nothing live

    SceneObject& holder = engine->GetWorld().CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    SceneObject& turned = *engine->Instantiate(prefab, {3, 4, 0}, Quaternion::Euler({0, 0, 90}));
    SceneObject& held = *engine->Instantiate(prefab, {-2, 1, 0}, Quaternion::Identity(), &holder.GetTransform());

    ExpectNear(turned.GetTransform().Position(), {3, 4});
    EXPECT_NEAR(turned.GetTransform().EulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(Child(turned, "Lid").GetTransform().Position(), {2.5f, 4.0f});  // (0, 0.5) turned a quarter left
    ExpectNear(Child(turned, "Jewel").GetTransform().Position(), {2.0f, 4.25f});
    EXPECT_EQ(held.GetTransform().Parent(), &holder.GetTransform());
    ExpectNear(held.GetTransform().Position(), {-2, 1});  // a world position, kept under the parent
    ExpectNear(held.GetTransform().LocalPosition(), {-12, 1});

    for (SceneObject* copy : {&turned, &held}) {
        SCOPED_TRACE(copy == &turned ? "turned" : "held");
        EXPECT_TRUE(copy->IsActiveInHierarchy());
        EXPECT_EQ(copy->GetComponent<Probe>()->recorder.Get(), Child(*copy, "Lid").GetComponent<Recorder>());
        EXPECT_EQ(Child(*copy, "Jewel").GetComponent<Probe>()->target.Get(), &Child(*copy, "Lid"));
        EXPECT_EQ(Child(*copy, "Jewel").GetComponent<Probe>()->items[0].Get(), &Child(*copy, "Jewel"));
    }
    EXPECT_THAT(test::Calls(*engine),
                ElementsAre("Lid.OnCreate", "Lid.OnEnable", "Jewel.OnCreate", "Jewel.OnEnable", "Lid.OnCreate",
                            "Lid.OnEnable", "Jewel.OnCreate", "Jewel.OnEnable"));
}

TEST_F(ObjectBuilderTest, EveryValueOfABatchIsInPlaceBeforeTheFirstOnCreate) {
    // The root is created before its child, yet it already sees the child's field values.
    const Prefab prefab("Watcher", kContent / "Watcher.json", nlohmann::json::parse(R"({
        "components": [{"type": "Witness", "fields": {"watched": {"ref": "Eye"}}}],
        "children": [{"name": "Eye", "components": [{"type": "Probe", "fields": {"count": 5}}]}]
    })"));
    engine->Instantiate(prefab, {}, Quaternion::Identity());
    EXPECT_THAT(test::Calls(*engine), ElementsAre("Watcher.sees count 5"));
}

}  // namespace
}  // namespace leapling
