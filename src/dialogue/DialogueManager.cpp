/*
 * Starting a dialogue copies its sentences into a queue and shows the first; each later call to
 * DisplayNextSentence takes one more from the front. With two sentences, the second call after the
 * start finds the queue empty and only reaches EndDialogue.
 */
#include "dialogue/DialogueManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace leapling {

void DialogueManager::Reflect(TypeBuilder<DialogueManager>& type) {
    type.Field("nameText", &DialogueManager::nameText)
        .Field("dialogueText", &DialogueManager::dialogueText)
        .State("sentences", &DialogueManager::sentences_)
        .Method("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
        .Method("EndDialogue", &DialogueManager::EndDialogue);
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    GetObject().SetActive(true);
    if (nameText) nameText->text = dialogue.name;
    // Copied, so using up the queue leaves the caller's dialogue whole for another start.
    sentences_.assign(dialogue.sentences.begin(), dialogue.sentences.end());
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    if (sentences_.empty()) {
        EndDialogue();
        return;
    }
    if (dialogueText) dialogueText->text = sentences_.front();
    sentences_.erase(sentences_.begin());
}

}  // namespace leapling
