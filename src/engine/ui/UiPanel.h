#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A modal panel of the interface (a menu, a dialog). While it is open (its object active) the panel opened last
// is the only part of the interface that takes the focus, focus moves, presses and pointer presses: widgets
// behind it neither get the focus nor react. Closing it gives the focus back to the widget that had it when the
// panel opened. The rule itself lives in UiSystem; the panel only says when it opens and closes.
class UiPanel final : public Component {
public:
    static void Reflect(TypeBuilder<UiPanel>& type);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace leapling
