/*
 * On request, finds the scene's dialogue box, even a hidden one, and starts it with the text that
 * suits the device language; without a box nothing happens.
 */
#include "dialogue/DialogueTrigger.h"

#include "dialogue/DialogueManager.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace leapling {

void DialogueTrigger::Reflect(TypeBuilder<DialogueTrigger>& type) {
    type.Field("dialogue", &DialogueTrigger::dialogue)
        .Field("portugueseDialogue", &DialogueTrigger::portugueseDialogue)
        .Method("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

const Dialogue& DialogueTrigger::DialogueFor(const std::string& language) const {
    // The separator is part of the test, so "pt-BR" and "pt_BR" match but a longer code merely
    // beginning with "pt" does not.
    const bool portuguese = language == "pt" || language.starts_with("pt-") || language.starts_with("pt_");
    // A name alone counts as a translation, and the two versions are never mixed.
    const bool translated = !portugueseDialogue.name.empty() || !portugueseDialogue.sentences.empty();
    return portuguese && translated ? portugueseDialogue : dialogue;
}

void DialogueTrigger::TriggerDialogue() {
    Engine& engine = GetEngine();
    // The box waits hidden on the interface until its first dialogue.
    if (auto* manager = engine.GetWorld().FindObjectOfType<DialogueManager>(true)) {
        manager->StartDialogue(DialogueFor(engine.GetDevice().language));
    }
}

}  // namespace leapling
