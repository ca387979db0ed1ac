/*
 * Builds the shared receiver state from the environment or location.json and keeps a list of live
 * managers. It pushes changes to them through each manager's later: a permission change reaches
 * each manager, while new fixes and receiver failures reach only those updating.
 */
#include "location/CLLocationSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fstream>
#include <sstream>

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

namespace {

// The optional file <home>/Library/location.json, e.g.
// {"latitude": 31.2, "longitude": 121.5, "horizontalAccuracy": 10, "authorization": "whenInUse"}.
Value fileSettings() {
    std::ifstream in(Sandbox::libraryDirectory() + "/location.json");
    // A missing file is neither an error nor logged.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    Value settings = JSONSerialization::decode(text.str(), 0, &error);
    if (!settings.isDictionary()) {
        NSLog("location.json ignored: %s", error.empty() ? "not a JSON object" : error.c_str());
        return {};
    }
    return settings;
}

CLAuthorizationStatus statusSetting(const Value& file) {
    const char* text = std::getenv("VELMORA_LOCATION_AUTHORIZATION");
    // A set environment variable wins, even when empty. Names other than the four below,
    // "notDetermined" included, give kCLAuthorizationStatusNotDetermined.
    std::string name = text ? text : file["authorization"].text();
    if (name == "restricted") return kCLAuthorizationStatusRestricted;
    if (name == "denied") return kCLAuthorizationStatusDenied;
    if (name == "always") return kCLAuthorizationStatusAuthorizedAlways;
    if (name == "whenInUse") return kCLAuthorizationStatusAuthorizedWhenInUse;
    return kCLAuthorizationStatusNotDetermined;
}

std::shared_ptr<CLLocation> positionSetting(const Value& file) {
    const char* text = std::getenv("VELMORA_LOCATION");
    double latitude = 0, longitude = 0, accuracy = 10;
    if (text) {
        // Latitude and longitude are required: "31.2,121.5" keeps accuracy 10, while "31.2" reads
        // one value and gives no fix. An unparsable variable still hides the file.
        if (std::sscanf(text, "%lf,%lf,%lf", &latitude, &longitude, &accuracy) < 2) return nullptr;
    } else {
        if (!file["latitude"].isNumber() || !file["longitude"].isNumber()) return nullptr;
        latitude = file["latitude"].doubleValue();
        longitude = file["longitude"].doubleValue();
        if (file["horizontalAccuracy"].isNumber()) accuracy = file["horizontalAccuracy"].doubleValue();
    }
    return std::make_shared<CLLocation>(CLLocationCoordinate2DMake(latitude, longitude), 0, accuracy, -1, -1, -1,
                                        RunLoop::main().now());
}

}  // namespace

CLLocationSource& CLLocationSource::shared() {
    // Built on first use, which is when the file and environment are first read.
    static CLLocationSource source;
    return source;
}

CLLocationSource::CLLocationSource() {
    reset();
}

void CLLocationSource::reset() {
    Value file = fileSettings();
    // Assigned directly, not through setAuthorizationStatus, so managers hear nothing of a reset.
    status_ = statusSetting(file);
    requestAnswer_ = kCLAuthorizationStatusAuthorizedWhenInUse;
    servicesEnabled_ = true;
    requestPending_ = false;
    position_ = positionSetting(file);
}

void CLLocationSource::remove(CLLocationManager* manager) {
    managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

void CLLocationSource::setAuthorizationStatus(CLAuthorizationStatus status) {
    if (status == status_) return;
    status_ = status;
    // Walks a copy of managers_, so managers added or removed during the loop do not disturb it.
    for (auto* manager : std::vector(managers_)) manager->authorizationChanged(status);
}

// The permission prompt: one at a time, answered on a later turn of the main loop.
void CLLocationSource::answerRequest() {
    // Requests made while one is pending collapse into it.
    if (requestPending_) return;
    requestPending_ = true;
    RunLoop::main().dispatchAsync([this] {
        requestPending_ = false;
        // If the status was set meanwhile, the stored answer is dropped.
        if (status_ == kCLAuthorizationStatusNotDetermined) setAuthorizationStatus(requestAnswer_);
    });
}

void CLLocationSource::setPosition(std::shared_ptr<CLLocation> position) {
    position_ = std::move(position);
    // Only managers updating now are scheduled, and deliverCurrentPosition checks again when the
    // work runs.
    for (auto* manager : std::vector(managers_))
        if (manager->isUpdatingLocation())
            manager->later([](CLLocationManager& m) { m.deliverCurrentPosition(); });
}

void CLLocationSource::failWithError(long code) {
    for (auto* manager : std::vector(managers_))
        if (manager->isUpdatingLocation())
            manager->later([code](CLLocationManager& m) {
                // Checked again when the work runs, so stopping before that turn suppresses the
                // failure.
                if (m.isUpdatingLocation()) m.fail(code);
            });
}
