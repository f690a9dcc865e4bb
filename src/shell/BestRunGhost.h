#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <memory>

namespace leapling {

class BestRun;

// The ghost of the level's best run: a translucent copy of the hero that follows the best run's saved path in
// step with the level clock. It is only drawn: no body, no collider, nothing touches it.
class BestRunGhost : public Component {
public:
    static void Reflect(TypeBuilder<BestRunGhost>&) {}

    void Follow(std::shared_ptr<const BestRun> run);
    void OnLateFrame() override;

private:
    std::shared_ptr<const BestRun> run_;
};

}  // namespace leapling
