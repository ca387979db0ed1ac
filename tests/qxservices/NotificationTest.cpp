/*
 * Checks the notification helpers: building names and matching them by prefix, then what a
 * recording Listener receives as it is observed, observed twice, unobserved and finally dropped.
 * The counts in names carry over from step to step within a test, so each expectation depends on
 * the steps before it.
 */
#include <gtest/gtest.h>

#include "QXServices/Categories/NSNotification/NSNotification+Notification.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"

namespace {

// Records each delivery in the order it arrives; names and objects grow together, so index i of
// both describes the same post.
class Listener : public NSObject, public QXNotificationHandling {
public:
    void handleNotification(const NSNotification& notification) override {
        names.push_back(notification.name());
        objects.push_back(notification.object());
    }
    std::vector<std::string> names;
    std::vector<Value> objects;
};

const std::string kName = NOTIFICATION_TYPE("VLAddressMgrBoard") + "changed";

}  // namespace

TEST(Notification, InHouseNames) {
    EXPECT_EQ(NOTIFICATION_TYPE("VLAddressMgrBoard"), "notify.VLAddressMgrBoard.");
    EXPECT_EQ(NOTIFICATION("VLAddressMgrBoard"), "notify.VLAddressMgrBoard.");
    NSNotification notification(kName);
    EXPECT_TRUE(is(notification, kName));
    EXPECT_FALSE(is(notification, "notify."));
    EXPECT_TRUE(isKindOf(notification, "notify."));
    EXPECT_FALSE(isKindOf(notification, "other"));
}

TEST(Notification, ObserveHandlePost) {
    auto listener = std::make_shared<Listener>();
    observeNotification(listener, kName);
    EXPECT_TRUE(postNotification(kName));
    EXPECT_TRUE(postNotification(*listener, kName, Value("payload")));  // from an instance: as from the class
    ASSERT_EQ(listener->names.size(), 2u);
    EXPECT_TRUE(listener->objects[0].isAbsent());
    EXPECT_EQ(listener->objects[1], Value("payload"));

    // A repeated observe is kept as a second registration, so one post now adds two entries: 2 + 2
    // = 4.
    observeNotification(listener, kName);  // twice: delivered twice
    postNotification(kName);
    EXPECT_EQ(listener->names.size(), 4u);

    // One unobserve removes both registrations for the name, which leaves the count at 4.
    unobserveNotification(*listener, kName);
    postNotification(kName);
    EXPECT_EQ(listener->names.size(), 4u);

    observeNotification(listener, kName);
    observeNotification(listener, "other");
    unobserveAllNotifications(*listener);
    postNotification(kName);
    postNotification("other");
    EXPECT_EQ(listener->names.size(), 4u);
}

TEST(Notification, ObjectsWithoutHandlerOrGoneAreSkipped) {
    auto plain = std::make_shared<NSObject>();
    observeNotification(plain, kName);
    auto gone = std::make_shared<Listener>();
    observeNotification(gone, kName);
    // This leaves a registration whose object is gone. Together with the plain object that has no
    // handler, the post must still succeed.
    gone.reset();
    EXPECT_TRUE(postNotification(kName));
    observeNotification(nullptr, kName);
    unobserveAllNotifications(*plain);
}
