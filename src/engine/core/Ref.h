#pragma once

#include <cstddef>
#include <memory>

namespace leapling {

// Base of everything a Ref can point at (scene objects and components). Destroying the thing ends its life
// token at once, so every Ref to it reads null from then on, even while its memory is kept until the frame ends.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool IsAlive() const { return token_ != nullptr; }
    std::weak_ptr<const int> LifeToken() const { return token_; }

protected:
    ~Lifetime() = default;
    void EndLife() { token_.reset(); }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

// A non-owning reference to a scene object or a component that reads null once its target is destroyed.
// Designer references, static `instance` fields and any pointer kept across frames are Refs, so no code ever
// reaches a destroyed object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_ != nullptr) life_ = static_cast<const Lifetime*>(target_)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const int> life_;
};

}  // namespace leapling
