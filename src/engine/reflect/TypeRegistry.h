#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace leapling {

// Every component type the content may name. The engine registers its own; the game registers its types at
// start-up. Content files name types by their registered name.
class TypeRegistry {
public:
    template <class C>
    void Register(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        info->create = [] { return std::make_unique<C>(); };
        // A hook the type (or a base between it and Component) does not declare is Component's own empty one. One
        // declared where it cannot be named here counts as its own.
        info->hasPhysicsStep = !requires { requires std::same_as<decltype(&C::OnPhysicsStep), void (Component::*)()>; };
        info->hasFrame = !requires { requires std::same_as<decltype(&C::OnFrame), void (Component::*)()>; };
        info->hasLateFrame = !requires { requires std::same_as<decltype(&C::OnLateFrame), void (Component::*)()>; };
        if constexpr (requires(TypeBuilder<C> & b) { C::Reflect(b); }) {
            TypeBuilder<C> builder(*info);
            C::Reflect(builder);
        }
        Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class C>
    const TypeInfo& Get() const {
        return Require(typeid(C));
    }
    const TypeInfo& Require(std::type_index type) const;

private:
    void Add(std::unique_ptr<TypeInfo> info);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace leapling
