/*
 * Starts the title and closing scenes from the game's assets and checks what they hold. The first
 * test takes the camera's position and size and works out by arithmetic whether two objects lie
 * inside the view at two screen shapes. The second starts the closing scene once per language and
 * compares each label with the Translation component beside it. Each language gets an engine of
 * its own, because the language is part of the setup and has to be in place before the scene
 * starts.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "shell/Translation.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace leapling {
namespace {

using test::MakeGameEngine;
using test::StartAssetScene;

// The title screen's hero and relic are its picture: they stay on screen on wide and on 4:3 displays.
TEST(TitleScenesTest, TheTitleScreensHeroAndRelicStayInViewOnWideAndSquarerScreens) {
    auto engine = MakeGameEngine();
    StartAssetScene(*engine, "MainMenu");
    const Camera* camera = engine->GetWorld().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Vector3 centre = camera->GetTransform().Position();
    for (const float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
        // The orthographic size is half the view's height, so half the width follows from the
        // aspect: a size of 6 gives 8 at 4:3 and about 10.7 at 16:9.
        const float halfWidth = camera->orthographicSize * aspect;
        for (const char* name : {"Hero", "Relic"}) {
            SCOPED_TRACE(std::string(name) + " at aspect " + std::to_string(aspect));
            const SceneObject* object = engine->GetWorld().FindObject(name);
            ASSERT_NE(object, nullptr);
            const Vector3 at = object->GetTransform().Position();
            // The object's centre must be at least half a unit inside the edge. The absolute
            // distance covers left and right alike.
            EXPECT_LE(std::fabs(at.x - centre.x) + 0.5f, halfWidth);
            EXPECT_LE(std::fabs(at.y - centre.y) + 0.5f, camera->orthographicSize);
        }
    }
}

TEST(TitleScenesTest, TheClosingWordsSpeakTheSystemLanguage) {
    for (const char* language : {"pt", "en"}) {
        SCOPED_TRACE(language);
        auto engine = MakeGameEngine({}, [language](EngineSetup& setup) { setup.device.language = language; });
        StartAssetScene(*engine, "FinalScene");
        const SceneObject* ending = engine->GetWorld().FindObject("Ending");
        ASSERT_NE(ending, nullptr);
        int checked = 0;
        for (const Text* label : ending->GetComponentsInChildren<Text>()) {
            const auto* translation = label->GetObject().GetComponent<Translation>();
            ASSERT_NE(translation, nullptr) << label->GetObject().Name();
            // The language is made a string so that the letters are compared and not two pointers.
            EXPECT_EQ(label->text,
                      std::string(language) == "pt" ? translation->PortugueseText : translation->EnglishText);
            ++checked;
        }
        // With no labels found the loop would check nothing, so the number is fixed as well.
        EXPECT_EQ(checked, 2) << "THE END and the thanks";
    }
}

}  // namespace
}  // namespace leapling
