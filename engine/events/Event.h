#pragma once
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/events/Delegate.h"

namespace engine {

/// A static multicast event. A raise calls the subscribers as the list stood when
/// the raise began; subscribing twice calls twice; changes made during a raise
/// apply from the next one. The list is copied on write, so a raise allocates
/// nothing and subscribe/unsubscribe are safe from any thread.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;
    using List = std::vector<Handler>;

    Event() : list_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends the handler; an empty handler is ignored.
    void Subscribe(Handler h) {
        if (!h) return;
        Replace([&](const List& old) {
            auto next = std::make_shared<List>(old);
            next->push_back(h);
            return next;
        });
    }

    /// Removes the last subscription of the handler; an absent handler does nothing.
    void Unsubscribe(Handler h) {
        if (!h) return;
        Replace([&](const List& old) -> std::shared_ptr<List> {
            auto it = std::find(old.rbegin(), old.rend(), h);
            if (it == old.rend()) return nullptr;
            auto next = std::make_shared<List>(old);
            next->erase(next->begin() + (std::distance(it, old.rend()) - 1));
            return next;
        });
    }

    /// Calls every subscriber in subscription order.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = std::atomic_load(&list_);
        for (const Handler& h : *snapshot) h(args...);
    }

    bool HasSubscribers() const { return !std::atomic_load(&list_)->empty(); }
    size_t Count() const { return std::atomic_load(&list_)->size(); }
    /// Forgets every subscriber (tests only: the game's lists live for the whole run).
    void Clear() { std::atomic_store(&list_, std::shared_ptr<const List>(std::make_shared<const List>())); }

private:
    template <typename F>
    void Replace(F makeNext) {
        std::shared_ptr<const List> old = std::atomic_load(&list_);
        for (;;) {
            std::shared_ptr<List> next = makeNext(*old);
            if (!next) return;
            std::shared_ptr<const List> nextConst = std::move(next);
            if (std::atomic_compare_exchange_weak(&list_, &old, nextConst)) return;
        }
    }

    std::shared_ptr<const List> list_;
};

}  // namespace engine
