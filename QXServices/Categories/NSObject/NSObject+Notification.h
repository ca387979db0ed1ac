#pragma once
// Observing and posting through the process-wide notification centre, with one handler
// per object, and the in-house notification name prefix.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <memory>
#include <string>
#include <string_view>

#include "foundation/NotificationCenter.h"

// "notify." followed by the class name and "."; the in-house names go on from there.
std::string NOTIFICATION_TYPE(std::string_view className);
std::string NOTIFICATION(std::string_view className);

// What an observer overrides to handle what it observes: the one handler of every
// observation made with observeNotification().
class QXNotificationHandling {
public:
    virtual ~QXNotificationHandling() = default;
    virtual void handleNotification(const NSNotification&) {}
};

// Calls the object's handler; an object that handles nothing ignores the notification.
void handleNotification(NSObject& self, const NSNotification& notification);
// Observes the name from any sender; the centre holds the object weakly.
void observeNotification(const std::shared_ptr<NSObject>& self, const NSNotificationName& name);
void unobserveNotification(const NSObject& self, const NSNotificationName& name);
void unobserveAllNotifications(const NSObject& self);

// Synchronous posts: every observer has handled the notification when they return true.
bool postNotification(const NSNotificationName& name);
bool postNotification(const NSNotificationName& name, const Value& object);
// From an object: exactly as from its class.
bool postNotification(const NSObject& self, const NSNotificationName& name);
bool postNotification(const NSObject& self, const NSNotificationName& name, const Value& object);

QXSERVICES_EXPORT_END
