/*
 * Checks how Event behaves when its set of listeners changes, above all while a raise is still
 * running. Add hands back a Subscription, and a listener stays connected only while that object is
 * held, so the tests end subscriptions by scope, Reset or an emptied optional. Listeners record
 * their calls in locals captured by reference, and the counts after later raises show who was
 * still connected.
 */
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace engine {
namespace {

TEST(EventTest, CallsListenersInOrderUntilTheirSubscriptionEnds) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    {
        Subscription b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
        event.Invoke(1);
    }
    event.Invoke(2);
    a.Reset();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_FALSE(event.HasListeners());
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalledAfterwards) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the first listener so that its lambda can capture it by reference; it is
    // filled only after that listener is added.
    std::optional<Subscription> second;
    Subscription first = event.Add([&] {
        calls.push_back("first");
        second.reset();
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(EventTest, ListenerRemovingItselfDuringRaiseIsSafe) {
    Event<> event;
    int selfCalls = 0, otherCalls = 0;
    std::optional<Subscription> self;
    self = event.Add([&] {
        ++selfCalls;
        self.reset();  // destroys the subscription of the running listener
    });
    Subscription other = event.Add([&] { ++otherCalls; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

TEST(EventTest, ListenerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> event;
    // Holds the new subscriptions beyond the lambda; as temporaries they would end at once and the
    // late listeners would never run.
    std::vector<Subscription> added;
    int lateCalls = 0;
    Subscription adder = event.Add([&] {
        // Enough additions to move the listener storage if it were not stable.
        for (int i = 0; i < 64; ++i) added.push_back(event.Add([&] { ++lateCalls; }));
    });
    event.Invoke();
    EXPECT_EQ(lateCalls, 0);
    // Without this the second raise would run the adder again and add another 64 listeners.
    adder.Reset();
    event.Invoke();
    EXPECT_EQ(lateCalls, 64);
}

TEST(EventTest, SubscriptionMayOutliveItsEventAndOwnerMayDieDuringRaise) {
    Subscription orphan;
    {
        Event<> event;
        orphan = event.Add([] {});
        EXPECT_TRUE(orphan.Active());
    }
    EXPECT_FALSE(orphan.Active());
    orphan.Reset();

    auto owner = std::make_unique<Event<>>();
    int after = 0;
    Subscription killer = owner->Add([&] { owner.reset(); });
    // Still called once after the listener before it destroys the event, so a raise under way must
    // not depend on the Event object staying alive.
    Subscription next = owner->Add([&] { ++after; });
    owner->Invoke();  // the event object dies inside its own raise
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine
