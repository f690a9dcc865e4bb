/*
 * Plays dialogues in a small scene and reads what the box's name and sentence labels show. Talk
 * starts the scene and keeps the engine and the box. The scene's own trigger needs about half a
 * second, so the tests let one second pass before reading its greeting; later dialogues are
 * started directly on the box or the trigger. Moving on goes through the button's click, so the
 * button's wiring is tested along with the manager.
 */
#include "dialogue/DialogueManager.h"

#include "dialogue/DialogueTrigger.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

// The interface's dialogue box, and a guide in the scene whose greeting animation starts its dialogue half a
// second in.
struct Talk {
    // Owns the world the box lives in, so the box pointer is good only as long as this engine.
    std::unique_ptr<Engine> engine;
    DialogueManager* box = nullptr;

    explicit Talk(const char* language = "en") {
        test::GameEngineOptions options;
        options.language = language;
        engine = test::MakeGameEngine(std::move(options));
        test::StartScene(*engine, "dialogue/Talk");
        // The argument includes inactive objects in the search. The box is hidden until a dialogue
        // starts, so it would otherwise not be found.
        box = engine->GetWorld().FindObjectOfType<DialogueManager>(true);
    }

    std::string Name() const { return box->nameText->text; }
    std::string Sentence() const { return box->dialogueText->text; }
    // The box's next control, as the player presses it.
    void Next() { engine->GetWorld().FindObject("NextButton")->GetComponent<Button>()->Click(); }
};

TEST(DialogueManagerTest, ThreeSentencesOneAtATimeAndTheLastStaysAfterTheEnd) {
    Talk talk;
    ASSERT_NE(talk.box, nullptr);
    EXPECT_FALSE(talk.box->GetObject().IsActiveSelf()) << "hidden until a dialogue starts";
    test::RunSeconds(*talk.engine, 1.0);
    ASSERT_TRUE(talk.box->GetObject().IsActiveSelf());
    EXPECT_EQ(talk.Name(), "Old Pilot");
    EXPECT_EQ(talk.Sentence(), "You made it down the shaft in one piece.");
    talk.Next();
    EXPECT_EQ(talk.Sentence(), "The relic sits past the fan and the pool.");
    talk.Next();
    EXPECT_EQ(talk.Sentence(), "Mind the wind: it pushes harder near the ground.");
    // The first pass presses next with no sentence left, the second presses it on a dialogue that
    // is already over. Neither may change the texts or hide the box.
    for (int call = 0; call < 2; ++call) {
        talk.Next();  // the fourth call ends the dialogue; the box and its texts stay
        EXPECT_EQ(talk.Sentence(), "Mind the wind: it pushes harder near the ground.");
        EXPECT_EQ(talk.Name(), "Old Pilot");
        EXPECT_TRUE(talk.box->GetObject().IsActiveSelf());
    }
}

TEST(DialogueManagerTest, ANewDialogueDropsTheRestOfTheOldOneAndAnEmptyOneKeepsTheSentence) {
    Talk talk;
    test::RunSeconds(*talk.engine, 1.0);
    // Started while two sentences of the greeting are still waiting. The new name and first
    // sentence show at once, without a press.
    talk.box->StartDialogue({"Mechanic", {"One.", "Two."}});
    EXPECT_EQ(talk.Name(), "Mechanic");
    EXPECT_EQ(talk.Sentence(), "One.");
    // Starting an empty dialogue still replaces the name and clears the queue: "Two." was waiting,
    // yet the next press does not bring it up.
    talk.box->StartDialogue({"Nobody", {}});
    EXPECT_EQ(talk.Name(), "Nobody");
    EXPECT_EQ(talk.Sentence(), "One.") << "no sentence to show: the old one stays";
    talk.Next();
    EXPECT_EQ(talk.Sentence(), "One.") << "nothing left of the old dialogue";
}

TEST(DialogueManagerTest, APortugueseSystemGetsThePortugueseSentences) {
    Talk talk("pt");
    test::RunSeconds(*talk.engine, 1.0);
    EXPECT_EQ(talk.Name(), "Velho Piloto");
    EXPECT_EQ(talk.Sentence(), "Você desceu o poço inteiro.");

    // A trigger with no Portuguese version speaks English everywhere.
    DialogueTrigger& trigger = *talk.engine->GetWorld().FindObjectOfType<DialogueTrigger>();
    // Emptied after the greeting has played, then triggered by hand so the animation need not run
    // again. The system is still Portuguese, so the English name can only come from the fallback.
    trigger.portugueseDialogue = {};
    trigger.TriggerDialogue();
    EXPECT_EQ(talk.Name(), "Old Pilot");
}

}  // namespace
}  // namespace leapling
