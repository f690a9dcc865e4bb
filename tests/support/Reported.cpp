/*
 * Finds a component's registered field by name and returns the JSON its own writer produces.
 */
#include "support/Reported.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

namespace leapling::test {

nlohmann::json Reported(const Component& component, const std::string& field) {
    for (const FieldInfo& info : component.Type().fields) {
        if (info.name != field) continue;
        nlohmann::json value;
        info.write(component, value);
        return value;
    }
    // Fails without throwing, so the calling test goes on with null.
    ADD_FAILURE() << component.Type().name << " registers no field " << field;
    return {};
}

}  // namespace leapling::test
