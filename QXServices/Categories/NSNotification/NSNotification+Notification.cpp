/*
 * Compares a notification's name with a text, either exactly or as a prefix.
 */
#include "QXServices/Categories/NSNotification/NSNotification+Notification.h"

bool is(const NSNotification& self, std::string_view name) {
    return self.name() == name;
}

bool isKindOf(const NSNotification& self, std::string_view prefix) {
    return self.name().starts_with(prefix);
}
