#pragma once
#include <cstring>
#include <type_traits>

namespace engine {

template <typename Signature>
class Delegate;

/// A callable stored without allocating: an object pointer and a function that
/// calls the bound member on it. Two delegates are the same handler when they
/// bind the same function to the same object, so unsubscribing finds them.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    using Thunk = R (*)(void*, Args...);

    constexpr Delegate() = default;

    /// Binds a member function: `Delegate<void()>::Bind<&Foo::OnTouch>(this)`.
    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        Delegate d;
        d.object_ = const_cast<void*>(static_cast<const void*>(object));
        d.thunk_ = [](void* o, Args... args) -> R { return (static_cast<T*>(o)->*Method)(args...); };
        return d;
    }

    /// Binds a free function or a captureless lambda.
    static Delegate Function(R (*fn)(Args...)) {
        Delegate d;
        d.object_ = reinterpret_cast<void*>(fn);
        d.thunk_ = [](void* o, Args... args) -> R { return reinterpret_cast<R (*)(Args...)>(o)(args...); };
        return d;
    }

    /// Binds a functor by pointer; the functor must outlive the delegate.
    template <typename F>
    static Delegate Functor(F* functor) {
        Delegate d;
        d.object_ = static_cast<void*>(functor);
        d.thunk_ = [](void* o, Args... args) -> R { return (*static_cast<F*>(o))(args...); };
        return d;
    }

    R operator()(Args... args) const { return thunk_(object_, args...); }
    explicit operator bool() const { return thunk_ != nullptr; }
    bool operator==(const Delegate& o) const { return object_ == o.object_ && thunk_ == o.thunk_; }
    const void* Target() const { return object_; }

private:
    void* object_ = nullptr;
    Thunk thunk_ = nullptr;
};

}  // namespace engine
