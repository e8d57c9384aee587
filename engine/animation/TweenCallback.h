#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

/// What a tween calls when it completes, or at a sequence's callback step: a Delegate<void()>,
/// a function or a lambda whose captures fit in kCapacity bytes. It is stored in place, so
/// starting tweens allocates nothing.
class TweenCallback {
public:
    static constexpr size_t kCapacity = 48;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, TweenCallback> && !std::is_same_v<D, std::nullptr_t> &&
                                          std::is_invocable_v<D&>>>
    TweenCallback(F&& f) {
        static_assert(sizeof(D) <= kCapacity, "a tween callback's captures must fit in TweenCallback::kCapacity bytes");
        static_assert(alignof(D) <= alignof(std::max_align_t), "a tween callback needs at most the usual alignment");
        static_assert(std::is_copy_constructible_v<D>, "a tween callback must be copyable");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        invoke_ = [](void* p) { (*static_cast<D*>(p))(); };
        if constexpr (!std::is_trivially_copyable_v<D> || !std::is_trivially_destructible_v<D>) {
            manage_ = [](void* dst, const void* src) {
                if (src) {
                    ::new (dst) D(*static_cast<const D*>(src));
                } else {
                    static_cast<D*>(dst)->~D();
                }
            };
        }
    }
    TweenCallback(const TweenCallback& o) { CopyFrom(o); }
    TweenCallback& operator=(const TweenCallback& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    ~TweenCallback() { Reset(); }

    void operator()() const {
        if (invoke_) invoke_(const_cast<unsigned char*>(storage_));
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    void Reset() {
        if (manage_) manage_(storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    void CopyFrom(const TweenCallback& o) {
        if (o.manage_) {
            o.manage_(storage_, o.storage_);
        } else if (o.invoke_) {
            std::memcpy(storage_, o.storage_, kCapacity);
        }
        invoke_ = o.invoke_;
        manage_ = o.manage_;
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity] = {};
    void (*invoke_)(void*) = nullptr;
    /// Copies src into dst, or destroys dst when src is nullptr (callables that need it).
    void (*manage_)(void* dst, const void* src) = nullptr;
};

}  // namespace engine
