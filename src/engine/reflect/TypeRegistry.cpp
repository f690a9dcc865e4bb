/*
 * Keeps reflection tables findable both by registered name and by C++ type. The name map owns each
 * table and the type map borrows a pointer to it, so the two must change together.
 */
#include "engine/reflect/TypeRegistry.h"

#include <stdexcept>

namespace leapling {

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Both keys are checked before either map changes, so a refused registration leaves the
    // registry as it was.
    if (byName_.contains(info->name) || byType_.contains(info->type)) {
        throw std::logic_error("component type registered twice: " + info->name);
    }
    // The raw pointer must be taken before the next line moves the ownership away.
    byType_[info->type] = info.get();
    byName_.emplace(info->name, std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Require(std::type_index type) const {
    const TypeInfo* info = Find(type);
    if (info == nullptr) throw std::logic_error(std::string("component type not registered: ") + type.name());
    return *info;
}

}  // namespace leapling
