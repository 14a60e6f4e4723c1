/*
 * Exercises three ways of passing an event to callbacks: by name through a shared center, by
 * changing a held value, and by a plain signal. Registering a callback gives back a subscription
 * object, and the callback stays registered until that object is destroyed or cancelled, so the
 * tests turn on when that happens.
 */
#include "platform/signal.h"

#include "platform/task_queue.h"
#include "support/platform/run_queues.h"

#include <skaldo/notification_center.h>

#include <gmock/gmock.h>

#include <atomic>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

TEST(NotificationCenter, DeliversByNameForAsLongAsTheSubscriptionLives)
{
    auto& center = NotificationCenter::shared();
    std::vector<std::string> heard;
    {
        const auto subscription = center.observe("arrived", [&](const Notification& notification) {
            EXPECT_EQ(std::any_cast<int>(notification.object), 7);
            EXPECT_EQ(findInfo<int>(notification.userInfo, "who"), nullptr);
            heard.push_back(*findInfo<std::string>(notification.userInfo, "who"));
        });
        center.post("left", 7, {{"who", std::string("first")}});
        center.post("arrived", 7, {{"who", std::string("second")}});
    }
    center.post("arrived", 7, {{"who", std::string("third")}});
    EXPECT_THAT(heard, ElementsAre("second"));
}

TEST(Observable, AnObserverMayCancelItselfAndOthersAndSetTheValueAgain)
{
    Observable<int> state;
    std::vector<int> seen;
    Subscription first;
    Subscription second;
    // The callback runs while set(1) is still notifying, and it must stay usable after its own
    // cancel(), since it goes on using its captures. With both subscriptions gone, the nested
    // set(2) reaches nobody: seen holds just 1, while the value ends at 2.
    first = state.observe([&](int value) {
        first.cancel();
        second.cancel();
        state.set(value + 1);
        seen.push_back(value);
    });
    second = state.observe([](int) { FAIL(); });
    state.set(1);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_EQ(state.value(), 2);
}

TEST(Signal, LosesNoEventWhileOtherThreadsSubscribeAndLeave)
{
    Signal<> signal;
    std::atomic<int> count = 0;
    // Must be called once for each of the 500 emits, even though the tasks keep adding and
    // dropping passing subscriptions meanwhile.
    const auto lasting = signal.observe([&] { ++count; });
    for (int i = 0; i < 500; ++i) {
        TaskQueue::background().async([&] {
            const auto passing = signal.observe([] {});
            signal.emit();
        });
    }
    runUntilIdle();
    EXPECT_EQ(count, 500);
}

} // namespace
} // namespace skaldo::test
