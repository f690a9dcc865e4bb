#pragma once

#include "engine/Component.h"
#include "engine/TypeBuilder.h"

namespace leapling {

// Lets fans blow this body: each overlap with a fan's column registers the body with that fan once, and each
// overlap that ends takes one registration away.
class ReactToFan : public Component {
public:
    static void Reflect(TypeBuilder<ReactToFan>&) {}

    void OnStart() override;
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;
};

}  // namespace leapling
