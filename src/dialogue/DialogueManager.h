#pragma once

#include "dialogue/Dialogue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class Text;

// The dialogue box: the speaker's name and one sentence at a time, whole, each call of `DisplayNextSentence`
// (the box's next control) showing the following one. Starting a dialogue shows the box; the last sentence stays
// on screen after the dialogue ends.
class DialogueManager : public Component {
public:
    Ref<Text> nameText;
    Ref<Text> dialogueText;

    static void Reflect(TypeBuilder<DialogueManager>& type);

    // Shows the name and the first sentence, dropping whatever was left of a dialogue before.
    void StartDialogue(const Dialogue& dialogue);
    void DisplayNextSentence();
    // The box and its texts stay as they are.
    void EndDialogue() {}

private:
    // Still to show.
    std::vector<std::string> sentences_;  // a queue: the front is shown next
};

}  // namespace leapling
