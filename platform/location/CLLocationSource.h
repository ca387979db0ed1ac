#pragma once
// Where positions come from on this platform: a simulated receiver and permission store
// that every location manager listens to. The host sets it up from its environment
// (VELMORA_LOCATION as "latitude,longitude[,horizontal accuracy]" and
// VELMORA_LOCATION_AUTHORIZATION as notDetermined, restricted, denied, always or
// whenInUse) or, without those, from <home>/Library/location.json; tests drive it directly. Changes reach the managers on the main run loop.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "location/CLLocationManager.h"

class CLLocationSource {
public:
    static CLLocationSource& shared();

    CLAuthorizationStatus authorizationStatus() const { return status_; }
    // Changes the app's permission; every manager hears of the change.
    void setAuthorizationStatus(CLAuthorizationStatus status);
    // What the user answers when the app asks for permission (default: when in use).
    CLAuthorizationStatus requestAnswer() const { return requestAnswer_; }
    void setRequestAnswer(CLAuthorizationStatus answer) { requestAnswer_ = answer; }
    bool servicesEnabled() const { return servicesEnabled_; }
    void setServicesEnabled(bool enabled) { servicesEnabled_ = enabled; }

    // The receiver's current fix; updating, permitted managers receive it. Nothing means
    // no fix, which they hear as kCLErrorLocationUnknown.
    std::shared_ptr<CLLocation> position() const { return position_; }
    void setPosition(std::shared_ptr<CLLocation> position);
    // A failure of the receiver, reported to every updating manager.
    void failWithError(long code);

    // Back to the environment's settings (or: not determined, answer when in use, no fix).
    void reset();

private:
    friend class CLLocationManager;
    CLLocationSource();
    void add(CLLocationManager* manager) { managers_.push_back(manager); }
    void remove(CLLocationManager* manager);
    void answerRequest();

    CLAuthorizationStatus status_ = kCLAuthorizationStatusNotDetermined;
    CLAuthorizationStatus requestAnswer_ = kCLAuthorizationStatusAuthorizedWhenInUse;
    bool servicesEnabled_ = true;
    bool requestPending_ = false;
    std::shared_ptr<CLLocation> position_;
    std::vector<CLLocationManager*> managers_;
};

VELMORA_PLATFORM_EXPORT_END
