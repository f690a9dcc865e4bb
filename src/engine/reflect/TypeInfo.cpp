/*
 * Looks up a component type's fields and methods by exact, case-sensitive name in a linear scan;
 * the first of two equal names wins and an unknown name gives nullptr.
 */
#include "engine/reflect/TypeInfo.h"

#include <algorithm>

namespace leapling {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    // Points into the vector, so adding a field later may leave the pointer dangling.
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    auto it = std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == methodName; });
    return it == methods.end() ? nullptr : &*it;
}

}  // namespace leapling
