#pragma once
#include <cstdint>
#include <memory>

namespace engine {

/// The liveness flag shared by an object or component and the references to it.
struct Life {
    static constexpr uint32_t kNone = UINT32_MAX;
    bool alive = true;
    /// The scheduler's first routine and first delayed call of this owner (its slots link the
    /// rest), so that stopping a component's routines looks at those alone.
    uint32_t firstRoutine = kNone;
    uint32_t firstCall = kNone;
};

/// A weak reference to a scene object or component: it reads as empty once the
/// target has been destroyed, wherever code tests "if set".
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::shared_ptr<Life> life) : ptr_(target), life_(std::move(life)) {}
    /// From any object or component that exposes its life token.
    template <typename U>
    Ref(U* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.Token()) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

    T* Raw() const { return ptr_; }
    const std::shared_ptr<Life>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace engine
