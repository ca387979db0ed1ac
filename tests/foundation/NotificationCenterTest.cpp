/*
 * Tests the process-wide default NotificationCenter. Observers are registered either as an object
 * with a member function or as a block returning a token. The tests cover filtering by name and
 * sender, removal by observer or by observer and name, and skipping of dead owners or released
 * tokens. Since the center is shared, each test removes what it added, so later tests start from
 * the same observer set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/NotificationCenter.h"

namespace {
struct Listener : NSObject {
    std::vector<std::string> heard;
    // Posts without userInfo still append an entry, which the count checks rely on.
    void handle(const NSNotification& n) { heard.push_back(n.name() + ":" + n.userInfo()["k"].text()); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // This is one instance for all tests, so registrations left behind would reach later tests.
    NotificationCenter& center = NotificationCenter::defaultCenter();
};
}  // namespace

TEST_F(NotificationCenterTest, FiltersByNameAndSender) {
    auto listener = std::make_shared<Listener>();
    auto sender = std::make_shared<NSObject>();
    auto other = std::make_shared<NSObject>();
    center.addObserver(listener, &Listener::handle, "A");
    // With a sender given, the observer hears "B" only from that object. The "B" from other and
    // the unobserved "C" are dropped, leaving A:1 and B:3.
    center.addObserver(listener, &Listener::handle, "B", Value::object(sender));
    center.postNotificationName("A", {}, Value::dictionary({{"k", "1"}}));
    center.postNotificationName("B", Value::object(other), Value::dictionary({{"k", "2"}}));
    center.postNotificationName("B", Value::object(sender), Value::dictionary({{"k", "3"}}));
    center.postNotificationName("C");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"A:1", "B:3"}));
    center.removeObserver(listener.get());
}

TEST_F(NotificationCenterTest, TwiceRegisteredHearsTwiceAndRemoveAllStopsEverything) {
    auto listener = std::make_shared<Listener>();
    center.addObserver(listener, &Listener::handle, "A");
    // Registering the same pair twice is not merged, so one post of "A" calls twice. Removing by
    // name then drops both "A" entries but keeps "B", taking the count from 2 to 3.
    center.addObserver(listener, &Listener::handle, "A");
    center.addObserver(listener, &Listener::handle, "B");
    center.postNotificationName("A");
    EXPECT_EQ(listener->heard.size(), 2u);
    center.removeObserver(listener.get(), "A");
    center.postNotificationName("A");
    center.postNotificationName("B");
    EXPECT_EQ(listener->heard.size(), 3u);
    center.removeObserver(listener.get());
    center.postNotificationName("B");
    EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(NotificationCenterTest, DeadObserversAndReleasedTokensAreSkipped) {
    std::size_t before = center.observerCount();
    int calls = 0;
    {
        // Once the listener is destroyed at the end of this scope its registration is skipped, so
        // the post adds only the token block's 10.
        auto listener = std::make_shared<Listener>();
        center.addObserver(listener, [&](const NSNotification&) { ++calls; }, "A");
    }
    auto token = center.addObserverForName("A", {}, [&](const NSNotification&) { calls += 10; });
    center.postNotificationName("A");
    EXPECT_EQ(calls, 10);
    // Releasing the token ends that registration. observerCount returning to its earlier figure
    // shows neither dead entry is kept.
    token.reset();
    center.postNotificationName("A");
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(center.observerCount(), before);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled) {
    int firstCalls = 0, secondCalls = 0;
    std::shared_ptr<NSObject> second;
    // The first block removes the second observer mid-post, and the second must then not run.
    // second is captured by reference, so the block sees the token assigned after this
    // registration.
    auto first = center.addObserverForName("A", {}, [&](const NSNotification&) {
        ++firstCalls;
        center.removeObserver(second.get());
    });
    second = center.addObserverForName("A", {}, [&](const NSNotification&) { ++secondCalls; });
    center.postNotificationName("A");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    center.removeObserver(first.get());
}
