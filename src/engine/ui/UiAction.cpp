#include "engine/ui/UiAction.h"

namespace leapling {

void RunUiActions(const std::vector<UiAction>& actions, const MethodArg& value) {
    // An action may destroy a later action's target; Refs read null then and that action is skipped. The list is
    // copied because an action may also destroy the component that holds it.
    const std::vector<UiAction> pending = actions;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const UiAction& action : pending) {
        SceneObject* target = action.target.Get();
        if (target == nullptr || action.method.empty()) continue;
        const bool noArgument = std::holds_alternative<std::monostate>(action.argument);
        target->SendMessage(action.method, noArgument ? value : action.argument);
    }
}

}  // namespace leapling
