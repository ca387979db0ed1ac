#pragma once
// The one location service of the framework: drives the platform's location manager,
// keeps the latest position in the coordinates of mainland Chinese maps (GCJ-02), falls
// back to a fixed position when there is no usable fix, and hands each position to a
// block of its user.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <mutex>

#include "location/CLLocationManager.h"

class QXLocationMgr : public NSObject, public CLLocationManagerDelegate {
public:
    using StartBlock = std::function<void()>;
    using UpdatedBlock = std::function<void(const std::shared_ptr<CLLocation>&, const std::shared_ptr<NSError>&)>;

    // Used whenever no usable fix is available.
    static constexpr CLLocationDegrees kFallbackLatitude = 32.040992;
    static constexpr CLLocationDegrees kFallbackLongitude = 118.784135;
    static constexpr CLLocationDistance kDistanceFilter = 50;
    // What the distance operations give while there is no current location to measure to.
    static constexpr CLLocationDistance kUnknownDistance = -1;

    static std::shared_ptr<QXLocationMgr> sharedLocationMgr();
    // A new service with its own location manager (the shared one is made this way).
    static std::shared_ptr<QXLocationMgr> make();

    QXLocationMgr();  // use make(): the manager's delegate is set once the object is shared

    bool reverseGeocode() const { return reverseGeocode_; }
    void setReverseGeocode(bool reverseGeocode) { reverseGeocode_ = reverseGeocode; }
    const std::shared_ptr<CLLocationManager>& locationManager() const { return locationManager_; }
    std::shared_ptr<CLLocation> currentLocation() const;
    const StartBlock& locationStartBlock() const { return locationStartBlock_; }
    void setLocationStartBlock(StartBlock block) { locationStartBlock_ = std::move(block); }
    const UpdatedBlock& locationUpdatedBlock() const { return locationUpdatedBlock_; }
    void setLocationUpdatedBlock(UpdatedBlock block) { locationUpdatedBlock_ = std::move(block); }

    void startTrackingLocation();
    void stopTrackingLocation();
    void reverseGeocodeLocation();

    void locationManagerDidUpdateLocations(CLLocationManager& manager,
                                           const std::vector<std::shared_ptr<CLLocation>>& locations) override;
    void locationManagerDidFailWithError(CLLocationManager& manager, const std::shared_ptr<NSError>& error) override;
    void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, CLAuthorizationStatus status) override;

    // Distances in metres.
    static CLLocationDistance distanceBetweenPlace1(const std::shared_ptr<CLLocation>& place1,
                                                    const std::shared_ptr<CLLocation>& place2);
    static CLLocationDistance distanceFromLocation(const std::shared_ptr<CLLocation>& location);
    static CLLocationDistance distanceBetweenClt2d1(CLLocationCoordinate2D clt2d1, CLLocationCoordinate2D clt2d2);
    static CLLocationDistance distanceFromClt2d(CLLocationCoordinate2D clt2d);

    std::string className() const override { return "QXLocationMgr"; }

private:
    void setCurrentLocation(std::shared_ptr<CLLocation> location);
    static std::shared_ptr<CLLocation> fallbackLocation();

    bool reverseGeocode_ = false;
    std::shared_ptr<CLLocationManager> locationManager_;
    mutable std::mutex currentLocationMutex_;
    std::shared_ptr<CLLocation> currentLocation_;
    StartBlock locationStartBlock_;
    UpdatedBlock locationUpdatedBlock_;
};

QXSERVICES_EXPORT_END
