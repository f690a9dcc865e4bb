#include "elements/TeleportPad.h"

#include "engine/content/ContentError.h"
#include "engine/core/SceneObject.h"

namespace leapling {

void TeleportPad::Reflect(TypeBuilder<TeleportPad>& type) {
    type.Field("destination", &TeleportPad::destination).Field("playerPosition", &TeleportPad::playerPosition);
}

void TeleportPad::OnStart() {
    // A pad that leads nowhere would strand a traveller in mid-float; say so when the scene starts.
    if (!destination) throw GetObject().ContentProblem("TeleportPad.destination", "the pad leads nowhere");
    if (!playerPosition) throw GetObject().ContentProblem("TeleportPad.playerPosition", "the pad has no holding point");
}

bool TeleportPad::IsLinked() const { return playerPosition && destination && destination->playerPosition; }

}  // namespace leapling
