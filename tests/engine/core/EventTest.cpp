// Static multicast events: snapshot at raise, double subscription, unsubscribe semantics.
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/Event.h"

namespace {

// Checks who is called, how often and in what order when an event is raised. The handlers append
// id * 100 + value to a vector the test owns, so listener 2 receiving 1 leaves 201, and the
// vector's order is the call order. One handler changes the subscriptions while the raise is still
// running.
struct Listener {
    std::vector<int>* out = nullptr;
    int id = 0;
    engine::Event<int>* event = nullptr;
    Listener* toAdd = nullptr;
    void OnValue(int v) { out->push_back(id * 100 + v); }
    void UnsubscribeSelf(int v) {
        out->push_back(id * 100 + v);
        // A newly bound delegate with the same method and object matches the subscribed one, so no
        // handle needs keeping.
        event->Unsubscribe(engine::Delegate<void(int)>::Bind<&Listener::UnsubscribeSelf>(this));
        if (toAdd) event->Subscribe(engine::Delegate<void(int)>::Bind<&Listener::OnValue>(toAdd));
    }
};

using D = engine::Delegate<void(int)>;

TEST(EventTest, RaiseWithoutSubscribersDoesNothing) {
    engine::Event<int> e;
    e.Raise(1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, DoubleSubscriptionCallsTwiceAndUnsubscribeRemovesOne) {
    std::vector<int> out;
    engine::Event<int> e;
    Listener a{&out, 1};
    e.Subscribe(D::Bind<&Listener::OnValue>(&a));
    e.Subscribe(D::Bind<&Listener::OnValue>(&a));
    e.Raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 105}));
    e.Unsubscribe(D::Bind<&Listener::OnValue>(&a));
    out.clear();
    e.Raise(6);
    EXPECT_EQ(out, (std::vector<int>{106}));
    Listener b{&out, 2};
    e.Unsubscribe(D::Bind<&Listener::OnValue>(&b));  // never subscribed: nothing happens
    e.Unsubscribe(D{});
    // Two subscriptions less one removal leave one; neither the unknown listener nor the empty
    // delegate may lower the count.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextOne) {
    std::vector<int> out;
    engine::Event<int> e;
    Listener later{&out, 3};
    Listener self{&out, 1, &e, &later};
    Listener other{&out, 2};
    e.Subscribe(D::Bind<&Listener::UnsubscribeSelf>(&self));
    e.Subscribe(D::Bind<&Listener::OnValue>(&other));
    e.Raise(1);
    // Listener 1 removes itself and adds listener 3 mid-raise, yet 2 is not skipped and 3 is not
    // called.
    EXPECT_EQ(out, (std::vector<int>{101, 201}));
    out.clear();
    e.Raise(2);
    // The added listener comes after those already there.
    EXPECT_EQ(out, (std::vector<int>{202, 302}));
}

TEST(EventTest, SameMethodOnDifferentObjectsAreDifferentHandlers) {
    std::vector<int> out;
    engine::Event<int> e;
    Listener a{&out, 1}, b{&out, 2};
    e.Subscribe(D::Bind<&Listener::OnValue>(&a));
    e.Subscribe(D::Bind<&Listener::OnValue>(&b));
    e.Unsubscribe(D::Bind<&Listener::OnValue>(&a));
    e.Raise(0);
    EXPECT_EQ(out, (std::vector<int>{200}));
}

}  // namespace
