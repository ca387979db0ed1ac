/*
 * Finds reachability from the machine's interface list, or from the test probe when one is set,
 * and records each change in status_. Changes reach the change block on a later main-loop turn,
 * and monitoring polls again every five seconds with a repeating timer on the main run loop.
 */
#include "net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "foundation/RunLoop.h"

namespace {

constexpr double kRecheckInterval = 5.0;

NetworkReachabilityStatus interfaceStatus() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachabilityStatus::Unknown;
    auto status = NetworkReachabilityStatus::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // Loopback interfaces, interfaces that are down and entries without an address are
        // skipped. The first up IPv4 or IPv6 address marks the machine reachable, always as Wi-Fi,
        // since nothing here tells link types apart.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) {
            status = NetworkReachabilityStatus::ReachableViaWiFi;
            break;
        }
    }
    freeifaddrs(list);
    return status;
}

}  // namespace

std::string NetworkReachabilityStatusDescription(NetworkReachabilityStatus status) {
    switch (status) {
        case NetworkReachabilityStatus::NotReachable: return "Not Reachable";
        case NetworkReachabilityStatus::ReachableViaWWAN: return "Reachable via WWAN";
        case NetworkReachabilityStatus::ReachableViaWiFi: return "Reachable via WiFi";
        case NetworkReachabilityStatus::Unknown: break;
    }
    return "Unknown";
}

NetworkReachabilityManager& NetworkReachabilityManager::sharedManager() {
    static NetworkReachabilityManager* manager = new NetworkReachabilityManager();  // lives until the process ends
    return *manager;
}

void NetworkReachabilityManager::refresh() {
    auto now = probe_ ? probe_() : interfaceStatus();
    if (now == status_) return;
    status_ = now;
    // The block is read when the dispatched call runs, not now, so a block set after refresh but
    // before that turn still receives this status.
    RunLoop::main().dispatchAsync([this, now] {
        if (changeBlock_) changeBlock_(now);
    });
}

void NetworkReachabilityManager::startMonitoring() {
    stopMonitoring();
    status_ = NetworkReachabilityStatus::Unknown;  // so the first look is always reported
    refresh();
    timer_ = NSTimer::timer(kRecheckInterval, true, [this](NSTimer&) { refresh(); });
    RunLoop::main().addTimer(timer_, RunLoopMode::Common);
}

void NetworkReachabilityManager::stopMonitoring() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}
