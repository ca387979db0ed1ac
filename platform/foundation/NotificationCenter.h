#pragma once
// The process-wide notification centre: synchronous posts to observers registered for a
// name (or every name) and a sender (or every sender).
//
// Observers are never kept alive by the centre. A target observer is held weakly and is
// skipped once it is gone; a block registration lives as long as the token it returns.
// Registering twice delivers twice.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"

using NSNotificationName = std::string;

class NSNotification : public NSObject {
public:
    NSNotification(NSNotificationName name, Value object = {}, Value userInfo = {})
        : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}
    const NSNotificationName& name() const { return name_; }
    const Value& object() const { return object_; }
    const Value& userInfo() const { return userInfo_; }

private:
    NSNotificationName name_;
    Value object_;
    Value userInfo_;
};

class NotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;

    static NotificationCenter& defaultCenter();

    // A target observer: the handler runs while the observer is alive. An empty name
    // observes every name; an absent object observes every sender.
    void addObserver(const std::shared_ptr<void>& observer, Block handler, const NSNotificationName& name,
                     const Value& object = {});
    // The same with a member function of the observer as the handler.
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*handler)(const NSNotification&),
                     const NSNotificationName& name, const Value& object = {}) {
        std::weak_ptr<T> weak = observer;
        addObserver(std::static_pointer_cast<void>(observer),
                    [weak, handler](const NSNotification& n) {
                        if (auto strong = weak.lock()) ((*strong).*handler)(n);
                    },
                    name, object);
    }
    // A block registration; it ends when the returned token is released or removed.
    [[nodiscard]] std::shared_ptr<NSObject> addObserverForName(const NSNotificationName& name, const Value& object,
                                                               Block block);

    // Every registration of the observer (a target or a token).
    void removeObserver(const void* observer);
    // Its registrations for a name (empty: any) and a sender (absent: any).
    void removeObserver(const void* observer, const NSNotificationName& name, const Value& object = {});

    void postNotification(const NSNotification& notification);
    void postNotificationName(const NSNotificationName& name, const Value& object = {}, const Value& userInfo = {});

    std::size_t observerCount() const;

private:
    struct Registration;
    std::vector<std::shared_ptr<Registration>> registrations_;
    void prune();
};

VELMORA_PLATFORM_EXPORT_END
