#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

class Fan;

// Lets fans blow this body: each overlap with a fan's column registers the body with that fan once, and each
// overlap that ends takes one registration away. A body switched off or destroyed leaves every column without
// hearing its overlaps end, so it takes its registrations away itself.
class ReactToFan : public Component {
public:
    static void Reflect(TypeBuilder<ReactToFan>& type);

    void OnStart() override;
    void OnDisable() override;
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;

private:
    // The fan of every registration this body holds, one per overlap.
    std::vector<Ref<Fan>> fans_;
};

}  // namespace leapling
