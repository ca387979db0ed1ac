/*
 * Wraps the default notification centre. Each observation is keyed by the object's address and
 * forwards to the object's single QXNotificationHandling handler. The centre holds only a weak
 * reference, so an observer that has been destroyed is skipped. Posts return true unconditionally,
 * and the object-taking overloads ignore the object.
 */
#include "QXServices/Categories/NSObject/NSObject+Notification.h"

std::string NOTIFICATION_TYPE(std::string_view className) {
    // For example, "Foo" gives "notify.Foo.".
    return "notify." + std::string(className) + ".";
}

std::string NOTIFICATION(std::string_view className) {
    return NOTIFICATION_TYPE(className);
}

void handleNotification(NSObject& self, const NSNotification& notification) {
    // Objects that do not derive from QXNotificationHandling fail the cast and ignore the
    // notification.
    if (auto* handler = dynamic_cast<QXNotificationHandling*>(&self)) handler->handleNotification(notification);
}

void observeNotification(const std::shared_ptr<NSObject>& self, const NSNotificationName& name) {
    if (!self) return;
    std::weak_ptr<NSObject> weak = self;
    // Registers under the object's address, the same key the unobserve calls pass. The closure
    // holds the object weakly, so observing does not keep it alive.
    NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<void>(self),
        [weak](const NSNotification& notification) {
            if (auto observer = weak.lock()) handleNotification(*observer, notification);
        },
        name);
}

void unobserveNotification(const NSObject& self, const NSNotificationName& name) {
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(&self), name);
}

void unobserveAllNotifications(const NSObject& self) {
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(&self));
}

// Reports true after the centre's post call returns.
bool postNotification(const NSNotificationName& name) {
    NotificationCenter::defaultCenter().postNotificationName(name);
    return true;
}

bool postNotification(const NSNotificationName& name, const Value& object) {
    NotificationCenter::defaultCenter().postNotificationName(name, object);
    return true;
}

bool postNotification(const NSObject&, const NSNotificationName& name) {
    return postNotification(name);
}

bool postNotification(const NSObject&, const NSNotificationName& name, const Value& object) {
    return postNotification(name, object);
}
