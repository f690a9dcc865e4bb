#pragma once

#include "dialogue/Dialogue.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Holds one dialogue, in English and in Portuguese, and hands it to the scene's dialogue box when an interface
// control or an animation event calls `TriggerDialogue`.
class DialogueTrigger : public Component {
public:
    Dialogue dialogue;
    // Shown instead of `dialogue` when the system language is Portuguese; left empty, `dialogue` serves all.
    Dialogue portugueseDialogue;

    static void Reflect(TypeBuilder<DialogueTrigger>& type);

    void TriggerDialogue();
    // The version for a system language ("pt", "pt-BR", "en", or empty when unknown).
    const Dialogue& DialogueFor(const std::string& language) const;
};

}  // namespace leapling
