#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A block that crumbles once something stands on it or bumps it, and rebuilds itself after a while. Its object
// carries the tag "CrackingBlock", a solid collider first and a state machine with the triggers "Crack" and
// "Build"; the crack animation calls StartRespawn once the block has crumbled.
class CrackingBlock : public Component {
public:
    // Seconds of game time the block stays gone.
    float respawnTime = 0.0f;
    // From the crack until the block has rebuilt.
    bool cracking = false;

    static void Reflect(TypeBuilder<CrackingBlock>& type);

    // Starts the crumbling, unless it is already under way.
    void Crack();
    // The crack animation's event: the block goes, and comes back after respawnTime.
    void StartRespawn();

private:
    Routine Respawn();
    void SetSolid(bool solid);
};

}  // namespace leapling
