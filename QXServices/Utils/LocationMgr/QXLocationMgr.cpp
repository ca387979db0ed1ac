/*
 * Runs one location service per object: start and stop drive the platform manager that the object
 * owns. The delegate callbacks store each new position, either converted to GCJ-02 or replaced by
 * the fixed fallback, then pass it with any error to the updated block. The current location is
 * the state shared by callbacks and readers, and it is read and written under a mutex. The static
 * distance helpers measure against the shared instance's current location.
 */
#include "QXServices/Utils/LocationMgr/QXLocationMgr.h"

#include "QXServices/Utils/LocationMgr/QXCoordinateTransform.h"

// Built once, on first use. The function-local static is initialised thread-safely, and every call
// returns the same instance.
std::shared_ptr<QXLocationMgr> QXLocationMgr::sharedLocationMgr() {
    static const std::shared_ptr<QXLocationMgr> shared = make();
    return shared;
}

std::shared_ptr<QXLocationMgr> QXLocationMgr::make() {
    auto service = std::make_shared<QXLocationMgr>();
    service->locationManager_->setDelegate(service);
    return service;
}

QXLocationMgr::QXLocationMgr() : locationManager_(std::make_shared<CLLocationManager>()) {
    locationManager_->setDistanceFilter(kDistanceFilter);
    locationManager_->setDesiredAccuracy(kCLLocationAccuracyBestForNavigation);
}

// Returns a copy of the pointer taken under the lock, so the object stays alive for the caller
// even if an update replaces it.
std::shared_ptr<CLLocation> QXLocationMgr::currentLocation() const {
    std::lock_guard lock(currentLocationMutex_);
    return currentLocation_;
}

void QXLocationMgr::setCurrentLocation(std::shared_ptr<CLLocation> location) {
    std::lock_guard lock(currentLocationMutex_);
    currentLocation_ = std::move(location);
}

std::shared_ptr<CLLocation> QXLocationMgr::fallbackLocation() {
    return std::make_shared<CLLocation>(kFallbackLatitude, kFallbackLongitude);
}

// The start block runs before authorisation is requested, and the request is made only when the
// manager supports it.
void QXLocationMgr::startTrackingLocation() {
    if (locationStartBlock_) locationStartBlock_();
    if (locationManager_->respondsToRequestWhenInUseAuthorization()) locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

void QXLocationMgr::stopTrackingLocation() {
    locationManager_->stopUpdatingLocation();
}

void QXLocationMgr::reverseGeocodeLocation() {
    reverseGeocode_ = true;
    startTrackingLocation();
}

void QXLocationMgr::locationManagerDidUpdateLocations(CLLocationManager&,
                                                      const std::vector<std::shared_ptr<CLLocation>>& locations) {
    if (locations.empty()) return;
    const auto& newest = locations.back();
    auto current = currentLocation();
    // An update whose newest entry is the very object already stored changes nothing and calls no
    // block.
    if (current && current == newest) return;
    // A non-positive horizontal accuracy is treated as no usable fix, so the fallback is stored.
    // Otherwise only the coordinate is converted, and every other reading is kept.
    if (newest->horizontalAccuracy() <= 0) {
        setCurrentLocation(fallbackLocation());
    } else {
        auto converted = QXCoordinateWGS84ToGCJ02(newest->coordinate());
        setCurrentLocation(std::make_shared<CLLocation>(converted, newest->altitude(), newest->horizontalAccuracy(),
                                                        newest->verticalAccuracy(), newest->course(), newest->speed(),
                                                        newest->timestamp()));
    }
    if (locationUpdatedBlock_) locationUpdatedBlock_(currentLocation(), nullptr);
}

void QXLocationMgr::locationManagerDidFailWithError(CLLocationManager&, const std::shared_ptr<NSError>& error) {
    // On failure the fallback becomes current, and the block receives it together with the error.
    setCurrentLocation(fallbackLocation());
    if (locationUpdatedBlock_) locationUpdatedBlock_(currentLocation(), error);
}

void QXLocationMgr::locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager,
                                                                CLAuthorizationStatus status) {
    if (status == kCLAuthorizationStatusNotDetermined && manager.respondsToRequestWhenInUseAuthorization())
        manager.requestWhenInUseAuthorization();
}

CLLocationDistance QXLocationMgr::distanceBetweenPlace1(const std::shared_ptr<CLLocation>& place1,
                                                        const std::shared_ptr<CLLocation>& place2) {
    // If either location is missing, the result is kUnknownDistance, -1. Before the shared service
    // has any position, distanceFromLocation returns -1; after a failure, it measures to the
    // fallback point.
    if (!place1 || !place2) return kUnknownDistance;
    return place1->distanceFromLocation(*place2);
}

CLLocationDistance QXLocationMgr::distanceFromLocation(const std::shared_ptr<CLLocation>& location) {
    return distanceBetweenPlace1(location, sharedLocationMgr()->currentLocation());
}

CLLocationDistance QXLocationMgr::distanceBetweenClt2d1(CLLocationCoordinate2D clt2d1, CLLocationCoordinate2D clt2d2) {
    return distanceBetweenPlace1(std::make_shared<CLLocation>(clt2d1.latitude, clt2d1.longitude),
                                 std::make_shared<CLLocation>(clt2d2.latitude, clt2d2.longitude));
}

CLLocationDistance QXLocationMgr::distanceFromClt2d(CLLocationCoordinate2D clt2d) {
    return distanceFromLocation(std::make_shared<CLLocation>(clt2d.latitude, clt2d.longitude));
}
