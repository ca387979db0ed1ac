#pragma once
// Whether the network can be reached, and word when that changes. The status comes from
// the machine's interfaces (any up, non-loopback interface counts as Wi-Fi); tests give
// their own probe.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

class NSTimer;

enum class NetworkReachabilityStatus {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

// "Unknown", "Not Reachable", "Reachable via WWAN", "Reachable via WiFi".
std::string NetworkReachabilityStatusDescription(NetworkReachabilityStatus status);

class NetworkReachabilityManager {
public:
    static NetworkReachabilityManager& sharedManager();

    NetworkReachabilityStatus networkReachabilityStatus() const { return status_; }
    bool isReachable() const {
        return status_ == NetworkReachabilityStatus::ReachableViaWWAN ||
               status_ == NetworkReachabilityStatus::ReachableViaWiFi;
    }

    // Called on the main queue with each new status, the first one included.
    void setReachabilityStatusChangeBlock(std::function<void(NetworkReachabilityStatus)> block) {
        changeBlock_ = std::move(block);
    }
    // Looks now, then again every few seconds while monitoring.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return timer_ != nullptr; }

    // Replaces how the status is found (tests); an empty probe restores the real one.
    void setProbe(std::function<NetworkReachabilityStatus()> probe) { probe_ = std::move(probe); }
    // Looks once and reports a change.
    void refresh();

private:
    NetworkReachabilityManager() = default;
    NetworkReachabilityStatus status_ = NetworkReachabilityStatus::Unknown;
    std::function<void(NetworkReachabilityStatus)> changeBlock_;
    std::function<NetworkReachabilityStatus()> probe_;
    std::shared_ptr<NSTimer> timer_;
};

VELMORA_PLATFORM_EXPORT_END
