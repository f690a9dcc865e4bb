#pragma once

#include "engine/reflect/FieldCodec.h"

#include <string>
#include <vector>

namespace leapling {

// A click or value-change action bound in content: call `method` on every component of `target` that registered
// it, with `argument` (or, where the widget passes one, with the widget's new value when `argument` is null).
//     {"target": {"ref": "."}, "method": "LoadScene", "argument": "Map"}
struct UiAction {
    Ref<SceneObject> target;
    std::string method;
    MethodArg argument;

    template <class Fields>
    static void Reflect(Fields& fields) {
        fields.Field("target", &UiAction::target)
            .Field("method", &UiAction::method)
            .Field("argument", &UiAction::argument);
    }
};

// Runs each action in order; `value` stands in for a null argument.
void RunUiActions(const std::vector<UiAction>& actions, const MethodArg& value = {});

}  // namespace leapling
