// Every text a player can see comes in English and Portuguese, and each version, drawn with the real font at the
// size the screen gives it, fits its box on a 16:9 and on a 4:3 screen.

#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "map/LEVELS_INFO.h"
#include "map/MapLevelInfoManager.h"
#include "shell/Translation.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Hub;

// Space kept clear on each side of a button's label, in canvas units: a label may not touch the button's edges.
constexpr float kButtonMargin = 16.0f;

// Tells words from numbers and signs by counting ASCII letters, at least three. "x9999" has one
// and may stay the same in both languages, while "FPS" has three and may not. The bytes of an
// accented letter do not count, so "NÍVEL" scores four.
bool HasWords(const std::string& text) {
    int letters = 0;
    // isalpha is undefined for negative values, and the UTF-8 bytes of accented letters are
    // negative where char is signed, hence the cast.
    for (const char c : text) letters += std::isalpha(static_cast<unsigned char>(c)) != 0 ? 1 : 0;
    return letters >= 3;
}

// Words Portuguese players read as they are.
bool SharedWord(const std::string& text) { return text == "LEAPLING" || text == "ZOOM"; }

std::vector<std::string> CatalogueTitles(const std::string& language) {
    std::vector<std::string> titles;
    for (const LevelInfo& row : LEVELS_INFO::levelList()) {
        if (!row.displayName.empty()) titles.push_back(Translation::CatalogueTitle(row.displayName, language));
    }
    return titles;
}

// What the labels the game fills itself can show at their longest, per language.
std::map<const Text*, std::vector<std::string>> FilledLabels(const std::string& language) {
    // The result is keyed by the address of the live label, so a scene with the hub and the map
    // panel must be loaded before the call, and the map is of use only while those labels exist.
    const UserInterface& hub = Hub();
    const MapLevelInfoManager& panel = *MapLevelInfoManager::instance;
    const std::vector<std::string> times{"60:00:00", "9:59:59"};
    const std::vector<std::string> coins{"43/43", "411/411"};
    const std::vector<std::string> deaths{"x9999"};
    return {{hub.timeText.Get(), times},
            {hub.recordTimeText.Get(), times},
            {hub.coinText.Get(), coins},
            {hub.deathCountText.Get(), deaths},
            {hub.levelNameText.Get(), CatalogueTitles(language)},
            {hub.playerIDText.Get(), {"ID:0123456789abcdef0123456789abcdef"}},
            {hub.targetFramerateText.Get(), {"FPS: VSYNC", "FPS: 240"}},
            {hub.finishLevelMenuTimeText.Get(), times},
            {hub.finishLevelMenuCoinsText.Get(), coins},
            {panel.levelNameText.Get(), CatalogueTitles(language)},
            {panel.timeText.Get(), times},
            {panel.coinText.Get(), coins},
            {panel.deathCountText.Get(), deaths}};
}

// GoogleTest builds a new fixture for each test, so a screen size set by one does not reach the
// other. The frame run after the prefabs are added updates the scene with them in it.
class TranslationTest : public ::testing::Test {
protected:
    TranslationTest() {
        test::StartScene(*engine, "shell/Level1");
        // The other interfaces with texts: the suit screen's buttons and the closing scene's words.
        for (const char* prefab : {"skins/SkinMenu", "title/Ending"}) {
            engine->Instantiate(engine->GetContent().GetPrefab(prefab), {}, Quaternion::Identity(), nullptr);
        }
        engine->RunFrame(1.0 / 60.0);
    }

    std::vector<const Text*> AllLabels() {
        std::vector<const Text*> labels;
        for (const Text* label : engine->GetWorld().FindObjectsOfType<Text>(true)) labels.push_back(label);
        return labels;
    }

    // Climbs from the label to the root and puts each parent's name in front: Text under Button
    // under Menu gives "Menu/Button/Text". The first test also searches this path, so the
    // separators matter beyond the messages.
    std::string Where(const Text& label) {
        std::string path = label.GetObject().Name();
        for (const Transform* at = label.GetTransform().Parent(); at != nullptr; at = at->Parent()) {
            path = at->Owner().Name() + "/" + path;
        }
        return path;
    }

    std::unique_ptr<Engine> engine = test::MakeGameEngine();
};

// Labels filled by the game are passed over, labels with a Translation need two texts, and the
// rest may hold no words unless they belong to the dialogue box. The catalogue titles are then
// checked on their own.
TEST_F(TranslationTest, EveryShownTextHasAnEnglishAndADifferentPortugueseVersion) {
    const auto filled = FilledLabels("en");
    for (const Text* label : AllLabels()) {
        if (filled.count(label) != 0) continue;
        const auto* translation = label->GetObject().GetComponent<Translation>();
        if (translation == nullptr) {
            // The dialogue box shows the scene's own dialogue, given in both languages there.
            if (label->GetObject().GetComponentInParent<UserInterface>() != nullptr &&
                Where(*label).find("/DialogueBox/") != std::string::npos) {
                // Both conditions must hold. The slashes mean that DialogueBox has to be a parent
                // of the label with something above it, so a label that merely bears the name is
                // still checked.
                continue;
            }
            EXPECT_FALSE(HasWords(label->text)) << Where(*label) << ": \"" << label->text << "\" has one language";
            continue;
        }
        EXPECT_FALSE(translation->EnglishText.empty()) << Where(*label);
        EXPECT_FALSE(translation->PortugueseText.empty()) << Where(*label);
        // Only the English text decides whether the two must differ. A number or a two-letter word
        // such as "OK" may be the same in both, though neither version may be empty.
        if (HasWords(translation->EnglishText) && !SharedWord(translation->EnglishText)) {
            EXPECT_NE(translation->PortugueseText, translation->EnglishText)
                << Where(*label) << ": \"" << translation->EnglishText << "\" stays in English";
        }
    }
    for (const LevelInfo& row : LEVELS_INFO::levelList()) {
        if (row.displayName.empty()) continue;
        EXPECT_EQ(Translation::CatalogueTitle(row.displayName, "en"), row.displayName);
        // The regional code is used here and plain "pt" below, so both spellings have to lead to
        // Portuguese.
        EXPECT_NE(Translation::CatalogueTitle(row.displayName, "pt-BR"), row.displayName)
            << row.name << ": the title \"" << row.displayName << "\" has no Portuguese";
    }
    EXPECT_EQ(Translation::CatalogueTitle("LEVEL 35", "pt"), "NÍVEL 35");
    EXPECT_EQ(Translation::CatalogueTitle("WORLD", "pt"), "MUNDO");
    EXPECT_EQ(Translation::CatalogueTitle("BOSS", "pt"), "CHEFE");
}

TEST_F(TranslationTest, EveryTextFitsItsBoxInBothLanguagesAt16x9And4x3) {
    // The tiny surface is enough, since the device only measures text here and nothing is drawn.
    auto device = SdlRenderDevice::CreateOffscreen({16, 16});
    const std::filesystem::path fonts = engine->GetContent().AssetsRoot() / "fonts";
    struct Screen {
        const char* name;
        Vector2 size;
    };
    for (const Screen& screen : {Screen{"16:9", {1920, 1080}}, Screen{"4:3", {1024, 768}}}) {
        // Must come before the boxes are read, so that ScreenRect and CanvasScale below are those
        // of this screen.
        engine->GetUi().SetScreenSize(screen.size);
        for (const char* language : {"en", "pt"}) {
            const auto filled = FilledLabels(language);
            for (const Text* label : AllLabels()) {
                std::vector<std::string> shown;
                // The longest filled values win over a Translation, and a Translation over the
                // current text. Asking TextFor for a given language means the labels themselves
                // need not be switched.
                if (const auto found = filled.find(label); found != filled.end()) {
                    shown = found->second;
                } else if (const auto* translation = label->GetObject().GetComponent<Translation>()) {
                    shown = {translation->TextFor(language)};
                } else {
                    shown = {label->text};
                }
                const RectTransform* rect = label->GetObject().GetComponent<RectTransform>();
                ASSERT_NE(rect, nullptr) << Where(*label);
                const RectTransform::Rect box = rect->ScreenRect();
                const float scale = rect->CanvasScale();
                // A button's label spans the button: keep its edges clear.
                const Transform* parent = label->GetTransform().Parent();
                const bool onButton = parent != nullptr && parent->Owner().GetComponent<Selectable>() != nullptr;
                // The box is already in pixels and the margin in canvas units, so only the margin
                // is scaled. A button label 200 px wide at scale 0.5 has 200 - 2 * 16 * 0.5 = 184
                // px for its text.
                const float room = box.width - (onButton ? 2.0f * kButtonMargin * scale : 0.0f);
                // Takes the nearest whole size: 30 units at scale 0.75 make 22.5, which lround
                // turns into 23. The lower bound keeps a very small scale from asking for size 0.
                const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * scale)));
                for (const std::string& text : shown) {
                    if (text.empty()) continue;
                    const PixelSize size = device->MeasureText(fonts / (label->font + ".ttf"), pixelSize, text);
                    EXPECT_LE(static_cast<float>(size.w), room)
                        << screen.name << " " << language << ": \"" << text << "\" in " << Where(*label) << " is "
                        << size.w << " px wide for " << room << " px";
                    // Height may exceed the box by one pixel, width by none.
                    EXPECT_LE(static_cast<float>(size.h), box.height + 1.0f)
                        << screen.name << " " << language << ": \"" << text << "\" in " << Where(*label) << " is "
                        << size.h << " px tall for " << box.height << " px";
                }
                // The box itself lies inside the panel or button drawn behind it.
                if (parent != nullptr && parent->Owner().GetComponent<Image>() != nullptr) {
                    const RectTransform::Rect outer = parent->Owner().GetComponent<RectTransform>()->ScreenRect();
                    // Checked sideways only, with half a pixel of slack at either edge: a panel
                    // from 100 to 300 lets the box run from 99.5 to 300.5.
                    EXPECT_TRUE(box.x >= outer.x - 0.5f && box.x + box.width <= outer.x + outer.width + 0.5f)
                        << screen.name << ": " << Where(*label) << " spills past " << parent->Owner().Name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace leapling
