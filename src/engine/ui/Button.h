#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

#include <vector>

namespace leapling {

// A push button: a click (a press and release on it, or Submit while it has the focus) runs its actions.
class Button : public Selectable {
public:
    std::vector<UiAction> onClick;

    static void Reflect(TypeBuilder<Button>& type);
    void Click();
    void OnSubmit() override { Click(); }
};

}  // namespace leapling
