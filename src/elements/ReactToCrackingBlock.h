#pragma once

#include "engine/core/Component.h"

namespace leapling {

// Lets this body crack blocks by touching them from any side: every solid contact with a cracking block counts.
class ReactToCrackingBlock : public Component {
public:
    void OnContactBegin(const Contact& contact) override;
};

}  // namespace leapling
