#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UiAction.h"

#include <cstdint>
#include <vector>

namespace leapling {

// The part of the screen where a finger steers: the finger that starts a touch on the rectangle drives the
// on-screen stick until it lifts. The scene binds what appears with it (the floating stick) to the two actions.
class TouchStickArea : public Component {
public:
    std::vector<UiAction> onTouchBegin;
    std::vector<UiAction> onTouchEnd;

    static void Reflect(TypeBuilder<TouchStickArea>& type);

    void OnFrame() override;
    void OnDisable() override;

private:
    void Release();

    // The finger steering now; -1 for none.
    int finger_ = -1;
};

}  // namespace leapling
