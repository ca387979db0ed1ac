/*
 * Delivers notifications synchronously to the registrations whose name and sender filters match.
 * Each Registration holds its observer weakly, along with the observer's address, so
 * removeObserver can match it by raw pointer. Removal only clears active, and prune erases
 * inactive or dead entries after each add, remove and post. Posting runs over a snapshot, so
 * registrations may be added or removed from inside a handler.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

// A sender filter compares by identity; for other objects only the address is kept, so
// that the filter does not keep the sender alive.
struct NotificationCenter::Registration {
    // The observer's address, kept so that removal by raw pointer still matches it.
    const void* identity = nullptr;
    std::weak_ptr<void> observer;
    NSNotificationName name;
    Value senderValue;
    const void* senderObject = nullptr;
    Block block;
    // Cleared on removal rather than erased, so a post already holding this registration in its
    // snapshot skips it.
    bool active = true;

    bool observerGone() const { return observer.expired(); }

    bool matchesSender(const Value& sender) const {
        // An object filter matches only the same address.
        if (senderObject) return sender.objectValue().get() == senderObject;
        // No sender filter matches every sender.
        if (senderValue.isAbsent()) return true;
        return senderValue.sameObject(sender);
    }
    bool matches(const NSNotification& n) const {
        return active && (name.empty() || name == n.name()) && matchesSender(n.object());
    }
    bool sameSenderFilter(const Value& object) const {
        // An absent object in a removal matches any sender filter.
        if (object.isAbsent()) return true;
        if (object.isObject()) return senderObject == object.objectValue().get();
        return senderValue.sameObject(object);
    }
};

namespace {
// The token of a block registration; releasing it ends the registration.
class NotificationToken : public NSObject {};
}  // namespace

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never deleted, so it stays usable during static destruction.
    static NotificationCenter* center = new NotificationCenter();  // lives until the process ends
    return *center;
}

void NotificationCenter::addObserver(const std::shared_ptr<void>& observer, Block handler,
                                     const NSNotificationName& name, const Value& object) {
    // A null observer or an empty handler registers nothing.
    if (!observer || !handler) return;
    auto r = std::make_shared<Registration>();
    r->identity = observer.get();
    r->observer = observer;
    r->name = name;
    if (object.isObject())
        r->senderObject = object.objectValue().get();
    else
        r->senderValue = object;
    r->block = std::move(handler);
    // Dead entries are dropped before adding the new one.
    prune();
    registrations_.push_back(std::move(r));
}

std::shared_ptr<NSObject> NotificationCenter::addObserverForName(const NSNotificationName& name, const Value& object,
                                                                 Block block) {
    // Only the caller holds the token strongly, so releasing it expires the weak observer and ends
    // the registration.
    auto token = std::make_shared<NotificationToken>();
    addObserver(token, std::move(block), name, object);
    return token;
}

void NotificationCenter::removeObserver(const void* observer) {
    for (auto& r : registrations_)
        if (r->identity == observer) r->active = false;
    prune();
}

void NotificationCenter::removeObserver(const void* observer, const NSNotificationName& name, const Value& object) {
    for (auto& r : registrations_)
        if (r->identity == observer && (name.empty() || r->name == name) && r->sameSenderFilter(object))
            r->active = false;
    prune();
}

void NotificationCenter::postNotification(const NSNotification& notification) {
    // Observers added while posting hear the next post; removed ones stop at once.
    std::vector<std::shared_ptr<Registration>> targets;
    // The snapshot keeps registrations added during delivery out of this post, and keeps the loop
    // valid while prune reshapes registrations_.
    for (auto& r : registrations_)
        if (r->matches(notification)) targets.push_back(r);
    for (auto& r : targets) {
        // Checked again because an earlier handler in this post may have removed this one.
        if (!r->active) continue;
        auto alive = r->observer.lock();  // held for the call, as the platform retains a receiver
        // An observer that is already gone is skipped and is erased by the prune below.
        if (!alive) continue;
        auto block = r->block;
        block(notification);
    }
    prune();
}

void NotificationCenter::postNotificationName(const NSNotificationName& name, const Value& object,
                                              const Value& userInfo) {
    postNotification(NSNotification(name, object, userInfo));
}

std::size_t NotificationCenter::observerCount() const {
    // Counts only registrations that are still active and whose observers are alive, whether or
    // not they have been pruned yet.
    return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(), [](auto& r) {
        return r->active && !r->observerGone();
    }));
}

void NotificationCenter::prune() {
    std::erase_if(registrations_, [](const std::shared_ptr<Registration>& r) { return !r->active || r->observerGone(); });
}
