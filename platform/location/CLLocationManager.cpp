/*
 * Each manager registers itself with the shared CLLocationSource for its lifetime, and the source
 * calls it back on permission changes and new fixes. Delegate calls go through later, which runs
 * them on a later main-loop turn. From the current permission, deliverCurrentPosition chooses
 * between a position, a failure and silence.
 */
#include "location/CLLocationManager.h"

#include <cstdlib>

#include "foundation/HostDevice.h"
#include "foundation/RunLoop.h"
#include "location/CLLocationSource.h"

namespace {

bool permitted(CLAuthorizationStatus status) {
    return status == kCLAuthorizationStatusAuthorizedAlways || status == kCLAuthorizationStatusAuthorizedWhenInUse;
}

}  // namespace

// Registered by raw pointer; the destructor's remove keeps the source from calling a destroyed
// manager.
CLLocationManager::CLLocationManager() {
    CLLocationSource::shared().add(this);
}

CLLocationManager::~CLLocationManager() {
    CLLocationSource::shared().remove(this);
}

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    return CLLocationSource::shared().authorizationStatus();
}

bool CLLocationManager::locationServicesEnabled() {
    return CLLocationSource::shared().servicesEnabled();
}

// Callbacks reach the delegate on a later turn of the main loop, and only while the
// manager is still alive.
void CLLocationManager::later(std::function<void(CLLocationManager&)> work) {
    // weak_from_this is empty unless the manager is owned by a shared_ptr; when it is empty, the
    // queued work never runs.
    std::weak_ptr<NSObject> weak = weak_from_this();
    RunLoop::main().dispatchAsync([weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(static_cast<CLLocationManager&>(*self));
    });
}

void CLLocationManager::setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate) {
    delegate_ = delegate;
    // Clearing the delegate queues nothing.
    if (!delegate) return;
    later([](CLLocationManager& manager) {
        if (auto d = manager.delegate()) d->locationManagerDidChangeAuthorizationStatus(manager, authorizationStatus());
    });
}

bool CLLocationManager::respondsToRequestWhenInUseAuthorization() const {
    // atoi reads the leading number: "8.1" gives 8 and "10.3" gives 10, while an empty version
    // gives 0 and answers false.
    return std::atoi(HostDevice::current().systemVersion().c_str()) >= 8;
}

void CLLocationManager::requestWhenInUseAuthorization() {
    if (!respondsToRequestWhenInUseAuthorization()) return;
    if (authorizationStatus() != kCLAuthorizationStatusNotDetermined) return;
    CLLocationSource::shared().answerRequest();
}

void CLLocationManager::startUpdatingLocation() {
    updating_ = true;
    later([](CLLocationManager& manager) { manager.deliverCurrentPosition(); });
}

void CLLocationManager::stopUpdatingLocation() {
    updating_ = false;
}

void CLLocationManager::deliverCurrentPosition() {
    if (!updating_) return;
    auto& source = CLLocationSource::shared();
    CLAuthorizationStatus status = source.authorizationStatus();
    // Disabled services or a refusal fail with kCLErrorDenied; a not-determined status falls
    // through to the silent wait below.
    if (!source.servicesEnabled() || status == kCLAuthorizationStatusDenied ||
        status == kCLAuthorizationStatusRestricted) {
        fail(kCLErrorDenied);
        return;
    }
    if (!permitted(status)) return;  // waits for the user's answer
    if (auto position = source.position())
        deliver(position);
    else
        fail(kCLErrorLocationUnknown);
}

void CLLocationManager::deliver(const std::shared_ptr<CLLocation>& location) {
    // Compares with the last delivered fix. With a 50 m filter, a fix 30 m away is dropped, and
    // the next one is still measured from the old fix. kCLDistanceFilterNone (-1) and the first
    // fix always pass.
    if (lastDelivered_ && distanceFilter_ > 0 && lastDelivered_->distanceFromLocation(*location) < distanceFilter_)
        return;
    lastDelivered_ = location;
    if (auto d = delegate()) d->locationManagerDidUpdateLocations(*this, {location});
}

void CLLocationManager::fail(long code) {
    static const char* descriptions[] = {"The location is not known for now.", "Location services are denied.",
                                         "The location network is unavailable."};
    // Codes 0 to 2 index the descriptions; any other code gets an empty description.
    auto error = NSError::withDescription(kCLErrorDomain, code, code >= 0 && code <= 2 ? descriptions[code] : "");
    if (auto d = delegate()) d->locationManagerDidFailWithError(*this, error);
}

void CLLocationManager::authorizationChanged(CLAuthorizationStatus status) {
    // Only updates that were running when the permission changed hear of the new state.
    bool wasUpdating = updating_;
    later([status, wasUpdating](CLLocationManager& manager) {
        if (auto d = manager.delegate()) d->locationManagerDidChangeAuthorizationStatus(manager, status);
        if (wasUpdating) manager.deliverCurrentPosition();
    });
}
