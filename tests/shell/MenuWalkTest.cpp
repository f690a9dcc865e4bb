// Walks the keyboard and gamepad focus through every menu of the game, on each kind of device and in both
// languages: after every focus move the focused widget must be usable, on screen and inside the panel on top,
// and Return must reach that widget alone.

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "engine/content/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"
#include "map/MapLevelInfoManager.h"
#include "player/SkinManager.h"
#include "shell/UserInterface.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Hub;
using test::PressKey;
using test::RunSeconds;
using test::Shown;

constexpr double kFrame = 1.0 / 60.0;
// The pause menu slides in from above for 0.2 s before its buttons are all on screen.
constexpr double kMenuSlideSeconds = 0.3;

enum class Menu {
    Title,
    MainMenu,
    Suit,
    MapPanel,
    Pause,
    SettingsFromMainMenu,
    SettingsFromPause,
    SettingsFromMap,
    FinishMenu,
    Dialogue
};

std::string MenuName(Menu menu) {
    static const std::map<Menu, std::string> names{{Menu::Title, "Title"},
                                                   {Menu::MainMenu, "MainMenu"},
                                                   {Menu::Suit, "Suit"},
                                                   {Menu::MapPanel, "MapPanel"},
                                                   {Menu::Pause, "Pause"},
                                                   {Menu::SettingsFromMainMenu, "SettingsFromMainMenu"},
                                                   {Menu::SettingsFromPause, "SettingsFromPause"},
                                                   {Menu::SettingsFromMap, "SettingsFromMap"},
                                                   {Menu::FinishMenu, "FinishMenu"},
                                                   {Menu::Dialogue, "Dialogue"}};
    return names.at(menu);
}

std::string DeviceName(DeviceKind device) {
    switch (device) {
        case DeviceKind::Desktop:
            return "Desktop";
        case DeviceKind::Handheld:
            return "Handheld";
        case DeviceKind::Console:
            return "Console";
    }
    return "";
}

// One direction input: a key, a d-pad button or the left stick pushed all the way.
struct Step {
    std::string name;
    std::function<void(Engine&, bool)> push;
};

std::vector<Step> DirectionSteps() {
    std::vector<Step> steps;
    for (const char* key : {"Up", "Down", "Left", "Right"}) {
        const int code = *InputNames::KeyFromName(key);
        steps.push_back({std::string("key ") + key,
                         [code](Engine& engine, bool down) { engine.GetInput().Feed(InputEvent::Key(code, down)); }});
    }
    for (const auto& [name, button] :
         std::vector<std::pair<std::string, PadButton>>{{"dpad up", PadButton::DpadUp},
                                                        {"dpad down", PadButton::DpadDown},
                                                        {"dpad left", PadButton::DpadLeft},
                                                        {"dpad right", PadButton::DpadRight}}) {
        steps.push_back({name, [button](Engine& engine, bool down) {
                             engine.GetInput().Feed(InputEvent::PadButtonChange(0, static_cast<int>(button), down));
                         }});
    }
    for (const auto& [name, axis, value] :
         std::vector<std::tuple<std::string, PadAxis, float>>{{"stick up", PadAxis::LeftY, 1.0f},
                                                              {"stick down", PadAxis::LeftY, -1.0f},
                                                              {"stick left", PadAxis::LeftX, -1.0f},
                                                              {"stick right", PadAxis::LeftX, 1.0f}}) {
        steps.push_back({name, [axis, value](Engine& engine, bool down) {
                             engine.GetInput().Feed(InputEvent::PadAxisMove(0, axis, down ? value : 0.0f));
                         }});
    }
    return steps;
}

void Push(Engine& engine, const Step& step) {
    step.push(engine, true);
    engine.RunFrame(kFrame);
    step.push(engine, false);
    engine.RunFrame(kFrame);
}

bool Inside(const Component& widget, const SceneObject& root) {
    for (const Transform* at = &widget.GetTransform(); at != nullptr; at = at->Parent()) {
        if (at == &root.GetTransform()) return true;
    }
    return false;
}

SceneObject& Child(const Ref<SceneObject>& object, const std::string& path) {
    return object->GetTransform().Find(path)->Owner();
}

// What every button, toggle and slider of the world looks like, to tell which one a press reached. Every button's
// actions are swapped for a count on a probe, so pressing one only counts.
class PressWitness {
public:
    explicit PressWitness(Engine& engine) : engine_(engine) {
        for (Button* button : engine.GetWorld().FindObjectsOfType<Button>(true)) {
            SceneObject& object = button->GetObject();
            test::Probe* probe = object.GetComponent<test::Probe>();
            if (probe == nullptr) probe = &object.AddComponent<test::Probe>();
            button->onClick = {{&object, "Bump", {}}};
        }
    }

    struct Snapshot {
        std::map<const Component*, float> values;
    };

    Snapshot Take() const {
        Snapshot snapshot;
        for (const Button* button : engine_.GetWorld().FindObjectsOfType<Button>(true)) {
            snapshot.values[button] = static_cast<float>(button->GetObject().GetComponent<test::Probe>()->Bumps());
        }
        for (const Toggle* toggle : engine_.GetWorld().FindObjectsOfType<Toggle>(true)) {
            snapshot.values[toggle] = toggle->isOn ? 1.0f : 0.0f;
        }
        for (const Slider* slider : engine_.GetWorld().FindObjectsOfType<Slider>(true)) {
            snapshot.values[slider] = slider->value;
        }
        return snapshot;
    }

    // The widgets whose count, state or value differ.
    static std::vector<const Component*> Changed(const Snapshot& before, const Snapshot& after) {
        std::vector<const Component*> changed;
        for (const auto& [widget, value] : after.values) {
            const auto old = before.values.find(widget);
            if (old == before.values.end() || old->second != value) changed.push_back(widget);
        }
        return changed;
    }

private:
    Engine& engine_;
};

struct WalkCase {
    Menu menu;
    DeviceKind device;
    std::string language;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << MenuName(c.menu) << " on " << DeviceName(c.device) << " in " << c.language;
}

std::string CaseName(const ::testing::TestParamInfo<WalkCase>& info) {
    return MenuName(info.param.menu) + "_" + DeviceName(info.param.device) + "_" + info.param.language;
}

class MenuWalkTest : public ::testing::TestWithParam<WalkCase> {
protected:
    void SetUp() override { NewEngine(); }

    void NewEngine() {
        const WalkCase& c = GetParam();
        test::GameEngineOptions options;
        options.device = c.device;
        options.language = c.language;
        engine = test::MakeGameEngine(std::move(options));
        // A phone is played with its gamepad here: without one it never shows a focus at all.
        engine->GetInput().Feed(InputEvent::PadConnected(0, "Test Pad"));
        // A 4:3 tablet, a 16:9 monitor and a 16:9 television.
        const Vector2 screens[] = {{1920, 1080}, {1024, 768}, {1280, 720}};
        engine->GetUi().SetScreenSize(screens[static_cast<int>(c.device)]);
    }

    UiSystem& Ui() { return engine->GetUi(); }

    void StartTitle() {
        test::StartAssetScene(*engine, "MainMenu");
        RunSeconds(*engine, 0.5);
    }

    void OpenMainMenu() {
        StartTitle();
        PressKey(*engine, "Return");
        ASSERT_TRUE(Shown(Hub().mainMenu));
    }

    void StartLevel() {
        test::StartScene(*engine, "shell/Level1");
        RunSeconds(*engine, 0.5);
    }

    void StartMap() {
        test::StartAssetScene(*engine, "Map");
        SettleMap();
    }

    // The map panel shows once the character stands on its point.
    void SettleMap() {
        for (int frame = 0; frame < 600 && !PlayButtonShown(); ++frame) engine->RunFrame(kFrame);
        ASSERT_TRUE(PlayButtonShown());
        engine->RunFrame(kFrame);
    }

    bool PlayButtonShown() const {
        const MapLevelInfoManager* panel = MapLevelInfoManager::instance.Get();
        return panel != nullptr && panel->playButton && panel->playButton->IsActiveInHierarchy();
    }

    // Presses a widget the way a keyboard player does: focus, then Return.
    void Choose(SceneObject& object) {
        Ui().Select(object.GetComponent<Selectable>());
        ASSERT_EQ(Ui().Selected(), object.GetComponent<Selectable>()) << object.Name();
        PressKey(*engine, "Return");
    }

    SceneObject& SettingsMenu() { return Hub().targetFramerateText->GetTransform().Parent()->Parent()->Owner(); }

    // Opens the menu under test; returns the object the focus must stay inside (the panel on top, or the
    // screen's own widgets where no panel is open).
    std::vector<SceneObject*> Open(Menu menu) {
        switch (menu) {
            case Menu::Title:
            case Menu::MainMenu:
                OpenMainMenu();
                return {Hub().mainMenu.Get()};
            case Menu::Suit: {
                test::StartAssetScene(*engine, "SkinSelection");
                RunSeconds(*engine, 0.5);
                const auto skinMenus = engine->GetWorld().FindObjectsOfType<SkinManager>();
                return {skinMenus.empty() ? nullptr : &skinMenus.front()->GetObject(), Hub().backButton.Get()};
            }
            case Menu::MapPanel:
                StartMap();
                return {MapLevelInfoManager::instance->playButton.Get()};
            case Menu::Pause:
                StartLevel();
                PressKey(*engine, "Escape");
                RunSeconds(*engine, kMenuSlideSeconds);
                return {Hub().pauseMenu.Get()};
            case Menu::SettingsFromMainMenu:
                OpenMainMenu();
                Choose(*Hub().mainMenuOptionsButton);
                return {&SettingsMenu()};
            case Menu::SettingsFromPause:
                StartLevel();
                PressKey(*engine, "Escape");
                RunSeconds(*engine, kMenuSlideSeconds);
                Choose(Child(Hub().pauseMenu, "Panel/SettingsButton"));
                return {&SettingsMenu()};
            case Menu::SettingsFromMap:
                StartMap();
                Hub().mapSettingsButton->GetComponent<Button>()->Click();
                engine->RunFrame(kFrame);
                return {&SettingsMenu()};
            case Menu::FinishMenu:
                StartLevel();
                Hub().SetTimeScale(0.0f);
                Hub().FinishLevel();
                for (int frame = 0; frame < 900 && !Shown(Hub().finishLevelMenuMapButton); ++frame) {
                    engine->RunFrame(kFrame);
                }
                engine->RunFrame(kFrame);
                return {Hub().finishLevelMenu.Get()};
            case Menu::Dialogue: {
                StartLevel();
                SceneObject& box = Hub().GetTransform().Find("DialogueBox")->Owner();
                box.GetComponent<DialogueManager>()->StartDialogue({"GUIDE", {"One.", "Two.", "Three."}});
                RunSeconds(*engine, 0.1);
                return {&box};
            }
        }
        return {};
    }

    // The focused widget is usable, on screen, inside the expected part of the interface and, while a panel is
    // open, inside the panel on top.
    void ExpectFocusInMenu(const std::vector<SceneObject*>& roots, const std::string& where) {
        const Selectable* focus = Ui().Selected();
        ASSERT_NE(focus, nullptr) << where << ": nothing has the focus";
        const std::string name = focus->GetObject().Name();
        EXPECT_TRUE(focus->IsUsable()) << where << ": " << name << " is hidden or switched off";
        EXPECT_TRUE(focus->GetObject().IsActiveInHierarchy()) << where << ": " << name;
        // The player sees where the focus is: a mark of its own, or the highlight on the widget. A slider's fill
        // covers its highlight when full, so a slider carries a mark.
        if (const auto* slider = dynamic_cast<const Slider*>(focus); slider != nullptr && slider->fillRect) {
            EXPECT_TRUE(focus->focusMark) << where << ": the slider " << name << " has no focus mark";
        }
        if (const SceneObject* mark = focus->focusMark.Get()) {
            EXPECT_TRUE(mark->IsActiveInHierarchy()) << where << ": " << name << "'s focus mark is hidden";
        } else if (const Image* graphic = focus->targetGraphic.Get()) {
            EXPECT_EQ(graphic->color, focus->selectedColor) << where << ": " << name << " shows no highlight";
        }
        const RectTransform::Rect rect = focus->Rect()->ScreenRect();
        const Vector2 screen = Ui().ScreenSize();
        EXPECT_TRUE(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                    rect.x + rect.width <= screen.x && rect.y + rect.height <= screen.y)
            << where << ": " << name << " lies off the screen at " << rect.x << "," << rect.y;
        bool inside = false;
        for (const SceneObject* root : roots) inside = inside || (root != nullptr && Inside(*focus, *root));
        EXPECT_TRUE(inside) << where << ": " << name << " is not part of this menu";
        if (const UiPanel* top = Ui().TopPanel()) {
            EXPECT_TRUE(Inside(*focus, top->GetObject()))
                << where << ": " << name << " lies behind the panel on top, " << top->GetObject().Name();
        }
    }

    // Return reaches the focused widget and nothing else: a button counts one press, a toggle flips, a slider
    // ignores it; no other widget changes, the game's speed and the open panel stay.
    void ExpectReturnReachesOnlyTheFocus(const PressWitness& witness, const std::string& where) {
        const Selectable* focus = Ui().Selected();
        ASSERT_NE(focus, nullptr) << where;
        const UiPanel* topBefore = Ui().TopPanel();
        const float timeScale = engine->GetTime().TimeScale();
        const auto before = witness.Take();
        PressKey(*engine, "Return");
        const auto changed = PressWitness::Changed(before, witness.Take());
        const bool slider = dynamic_cast<const Slider*>(focus) != nullptr;
        if (slider) {
            EXPECT_TRUE(changed.empty()) << where << ": Return on a slider changed something";
        } else {
            ASSERT_EQ(changed.size(), 1u)
                << where << ": Return on " << focus->GetObject().Name() << " reached " << changed.size() << " widgets";
            EXPECT_EQ(changed.front(), focus) << where << ": Return on " << focus->GetObject().Name() << " pressed "
                                              << changed.front()->GetObject().Name();
        }
        EXPECT_EQ(Ui().TopPanel(), topBefore) << where;
        EXPECT_EQ(engine->GetTime().TimeScale(), timeScale) << where;
    }

    void Settle(Menu menu) {
        if (menu == Menu::MapPanel) SettleMap();
    }

    std::unique_ptr<Engine> engine;
};

TEST_P(MenuWalkTest, TheFocusStaysOnUsableWidgetsOfTheTopPanelAndReturnPressesOnlyIt) {
    const WalkCase& c = GetParam();
    const std::vector<Step> steps = DirectionSteps();
    if (c.menu == Menu::Title) {
        // Any direction key or d-pad button opens the button panel from the title screen (the stick is no
        // button); the same press moves nothing and presses nothing, and the focus starts on the first button.
        for (const Step& step : steps) {
            if (step.name.starts_with("stick")) continue;
            SCOPED_TRACE(step.name);
            NewEngine();
            StartTitle();
            ASSERT_TRUE(Shown(Hub().mainMenuTexts));
            Push(*engine, step);
            ASSERT_TRUE(Shown(Hub().mainMenu));
            EXPECT_FALSE(Shown(Hub().mainMenuTexts));
            EXPECT_EQ(&Ui().Selected()->GetObject(), Hub().mainMenuFirstButton.Get());
            ExpectFocusInMenu({Hub().mainMenu.Get()}, "title");
            EXPECT_TRUE(Hub().selectedMode.empty());
        }
        return;
    }
    const std::vector<SceneObject*> roots = Open(c.menu);
    ASSERT_FALSE(HasFatalFailure());
    ExpectFocusInMenu(roots, "opened");
    const PressWitness witness(*engine);
    std::vector<size_t> walk;
    // Each input held to the end of its row or column, then a fixed mixed sequence.
    for (size_t i = 0; i < steps.size(); ++i) {
        for (int repeat = 0; repeat < 5; ++repeat) walk.push_back(i);
    }
    uint32_t seed = 7;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        walk.push_back((seed >> 16) % steps.size());
    }
    int stepNumber = 0;
    for (const size_t index : walk) {
        const std::string where = "step " + std::to_string(++stepNumber) + " (" + steps[index].name + ")";
        Push(*engine, steps[index]);
        Settle(c.menu);
        ExpectFocusInMenu(roots, where);
        ExpectReturnReachesOnlyTheFocus(witness, where);
        Settle(c.menu);
        if (HasFatalFailure()) return;
    }
}

std::vector<WalkCase> AllCases() {
    std::vector<WalkCase> cases;
    for (const Menu menu :
         {Menu::Title, Menu::MainMenu, Menu::Suit, Menu::MapPanel, Menu::Pause, Menu::SettingsFromMainMenu,
          Menu::SettingsFromPause, Menu::SettingsFromMap, Menu::FinishMenu, Menu::Dialogue}) {
        for (const DeviceKind device : {DeviceKind::Desktop, DeviceKind::Handheld, DeviceKind::Console}) {
            for (const char* language : {"en", "pt"}) cases.push_back({menu, device, language});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, MenuWalkTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace leapling
