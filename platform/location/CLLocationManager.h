#pragma once
// The location manager: asks for permission, starts and stops position updates and
// reports them, and failures, to its delegate on the main run loop.
//
// Positions come from CLLocationSource, this platform's stand-in for the receiver.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "foundation/NSError.h"
#include "location/CLLocation.h"

enum CLAuthorizationStatus : int {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";
enum CLError : long {
    kCLErrorLocationUnknown = 0,  // no fix for now; updates go on
    kCLErrorDenied = 1,           // the user refused location services to the app
    kCLErrorNetwork = 2,
};

class CLLocationManager;

class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    // New positions, oldest first.
    virtual void locationManagerDidUpdateLocations(CLLocationManager&, const std::vector<std::shared_ptr<CLLocation>>&) {}
    virtual void locationManagerDidFailWithError(CLLocationManager&, const std::shared_ptr<NSError>&) {}
    virtual void locationManagerDidChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus) {}
};

class CLLocationManager : public NSObject {
public:
    CLLocationManager();
    ~CLLocationManager() override;
    CLLocationManager(const CLLocationManager&) = delete;
    CLLocationManager& operator=(const CLLocationManager&) = delete;

    static CLAuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();

    std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly. As on the platform, the delegate then hears the current authorization
    // status on a later turn of the main loop.
    void setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate);

    CLLocationDistance distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(CLLocationDistance metres) { distanceFilter_ = metres; }
    CLLocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(CLLocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }

    // Whether this system offers the when-in-use request (system 8 and later).
    bool respondsToRequestWhenInUseAuthorization() const;
    // Asks the user once while the status is not determined; the answer arrives as a
    // status change.
    void requestWhenInUseAuthorization();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

    // The last position reported to the delegate, if any.
    std::shared_ptr<CLLocation> location() const { return lastDelivered_; }

    std::string className() const override { return "CLLocationManager"; }

private:
    friend class CLLocationSource;
    void deliverCurrentPosition();
    void deliver(const std::shared_ptr<CLLocation>& location);
    void fail(long code);
    void authorizationChanged(CLAuthorizationStatus status);
    void later(std::function<void(CLLocationManager&)> work);

    std::weak_ptr<CLLocationManagerDelegate> delegate_;
    CLLocationDistance distanceFilter_ = kCLDistanceFilterNone;
    CLLocationAccuracy desiredAccuracy_ = kCLLocationAccuracyBest;
    bool updating_ = false;
    std::shared_ptr<CLLocation> lastDelivered_;
};

VELMORA_PLATFORM_EXPORT_END
