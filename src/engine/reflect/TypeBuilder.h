#pragma once

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

#include <string>
#include <type_traits>
#include <utility>

namespace leapling {

namespace detail {

template <class T, class Variant, size_t I = 0>
constexpr int AlternativeIndex() {
    if constexpr (I == std::variant_size_v<Variant>) {
        return -1;
    } else if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Variant>>) {
        return static_cast<int>(I);
    } else {
        return AlternativeIndex<T, Variant, I + 1>();
    }
}

// Turns a by-name argument into the parameter type a method takes (by value, also for a const reference); numbers
// convert, anything else that does not fit gives the parameter's default value.
template <class A>
std::remove_cvref_t<A> ConvertArg(const MethodArg& arg) {
    using Plain = std::remove_cvref_t<A>;
    if (const Plain* exact = std::get_if<Plain>(&arg)) return *exact;
    if constexpr (std::is_arithmetic_v<Plain>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<Plain>(*i);
        if (const float* f = std::get_if<float>(&arg)) return static_cast<Plain>(*f);
        if (const bool* b = std::get_if<bool>(&arg)) return static_cast<Plain>(*b);
    }
    if constexpr (std::is_same_v<Plain, SceneObject*>) {
        if (const auto* object = std::get_if<Ref<SceneObject>>(&arg)) return object->Get();
    }
    return Plain{};
}

}  // namespace detail

// Fills the reflection table of component type C. Each component class has
//     static void Reflect(TypeBuilder<C>& type);
// that lists its designer fields, its reported state and its methods callable by name.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Members may belong to a base class of C, so shared widget fields are listed once.
    template <class T, class B>
    requires std::is_base_of_v<B, C> TypeBuilder& Field(std::string name, T B::*member) {
        return Add(std::move(name), member, true);
    }

    // A number field (or a vector field, axis by axis) that content must keep within `range`.
    template <class T, class B>
    requires std::is_base_of_v<B, C> && codec::Ranged<T> TypeBuilder& Field(std::string name, T B::*member,
                                                                            FieldRange range) {
        Add(std::move(name), member, true);
        FieldInfo& field = info_.fields.back();
        field.range = range;
        field.read = [member, range](Component& c, const nlohmann::json& value, FieldContext& context) {
            T read{};
            codec::Read(value, read, context);
            codec::CheckRange(read, range);
            static_cast<C&>(c).*member = read;
        };
        return *this;
    }

    // Code-managed state: shown in reports, refused in content files.
    template <class T, class B>
    requires std::is_base_of_v<B, C> TypeBuilder& State(std::string name, T B::*member) {
        return Add(std::move(name), member, false);
    }

    template <class B>
    requires std::is_base_of_v<B, C> TypeBuilder& Method(std::string name, void (B::*method)()) {
        info_.methods.push_back(
            {std::move(name), [method](Component& c, const MethodArg&) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }

    template <class A, class B>
    requires std::is_base_of_v<B, C> TypeBuilder& Method(std::string name, void (B::*method)(A)) {
        info_.methods.push_back({std::move(name), [method](Component& c, const MethodArg& arg) {
                                     (static_cast<C&>(c).*method)(detail::ConvertArg<A>(arg));
                                 }});
        return *this;
    }

    // See TypeInfo::singleInstance.
    TypeBuilder& SingleInstance() {
        info_.singleInstance = true;
        return *this;
    }

private:
    template <class T, class B>
    TypeBuilder& Add(std::string name, T B::*member, bool designer) {
        FieldInfo field;
        field.name = std::move(name);
        field.designer = designer;
        field.read = [member](Component& c, const nlohmann::json& value, FieldContext& context) {
            codec::Read(value, static_cast<C&>(c).*member, context);
        };
        field.write = [member](const Component& c, nlohmann::json& out) {
            codec::Write(out, static_cast<const C&>(c).*member);
        };
        if constexpr (detail::AlternativeIndex<T, AnimatedValue>() >= 0) {
            field.animatedKind = detail::AlternativeIndex<T, AnimatedValue>();
            field.animate = [member](Component& c, const AnimatedValue& value) {
                static_cast<C&>(c).*member = std::get<T>(value);
            };
        }
        info_.fields.push_back(std::move(field));
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace leapling
