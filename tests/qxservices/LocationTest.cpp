/*
 * Tests the location manager against a simulated CLLocationSource. It covers conversion of WGS84
 * fixes to GCJ02 inside a bounding box, the distance filter, and the fallback location with errors
 * when no fix is usable. It also covers permission prompting by system version, distances, and the
 * source reading its state from a JSON file under the sandbox home. The fixture installs a manual
 * clock and a temporary home and resets the device and source. It then wires the start and update
 * blocks to a counter and a list; settle pumps pending work until none remains.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "QXServices/Utils/LocationMgr/QXCoordinateTransform.h"
#include "QXServices/Utils/LocationMgr/QXLocationMgr.h"
#include "foundation/HostDevice.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "location/CLLocationSource.h"

namespace {

// Builds a fix stamped with the manual clock's time, with altitude 12, vertical accuracy 3, course
// 90 and speed 1.5. The accuracy defaults to 5, and a negative value gives the invalid fix used
// below.
std::shared_ptr<CLLocation> fix(double latitude, double longitude, double accuracy = 5) {
    return std::make_shared<CLLocation>(CLLocationCoordinate2DMake(latitude, longitude), 12, accuracy, 3, 90, 1.5,
                                        RunLoop::main().now());
}

struct Report {
    std::shared_ptr<CLLocation> location;
    std::shared_ptr<NSError> error;
};

class Location : public ::testing::Test {
protected:
    void SetUp() override {
        // A manual clock means time moves only when the test moves it.
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        Sandbox::useTemporaryHome();  // no location file but the test's own
        HostDevice::current().reset();
        CLLocationSource::shared().reset();
        service = QXLocationMgr::make();
        service->setLocationStartBlock([this] { ++starts; });
        service->setLocationUpdatedBlock([this](const auto& location, const auto& error) {
            reports.push_back({location, error});
        });
    }
    void TearDown() override {
        service->stopTrackingLocation();
        RunLoop::main().runPending();
        CLLocationSource::shared().reset();
    }
    void settle() {
        // runPending reports whether it ran anything; handling one update can queue more, so it
        // loops until the loop is quiet.
        while (RunLoop::main().runPending()) {
        }
    }

    std::shared_ptr<QXLocationMgr> service;
    std::vector<Report> reports;
    int starts = 0;
};

void expectNear(CLLocationCoordinate2D actual, double latitude, double longitude, double tolerance) {
    EXPECT_NEAR(actual.latitude, latitude, tolerance);
    EXPECT_NEAR(actual.longitude, longitude, tolerance);
}

}  // namespace

TEST(CoordinateTransform, KnownPoints) {
    struct Case {
        CLLocationCoordinate2D wgs, gcj;
        double tolerance;
    } cases[] = {
        {{31.1774276, 121.5272106}, {31.17530398364597, 121.531541859215}, 1e-9},  // Shanghai
        {{39.9087, 116.3975}, {39.9101, 116.4037}, 1e-4},                           // Beijing
        {{48.8566, 2.3522}, {48.8566, 2.3522}, 0},                                  // Paris: outside, unchanged
        {{25.0330, 121.5654}, {25.0330 + 0, 121.5654}, -1},                          // inside the box: moved
        {{0.5, 100.0}, {0.5, 100.0}, 0},                                            // south of the box
        {{56.0, 120.0}, {56.0, 120.0}, 0},                                          // north of the box
    };
    for (const auto& c : cases) {
        auto out = QXCoordinateWGS84ToGCJ02(c.wgs);
        if (c.tolerance < 0)
            EXPECT_NE(out.longitude, c.wgs.longitude);
        else
            expectNear(out, c.gcj.latitude, c.gcj.longitude, c.tolerance);
    }
}

TEST_F(Location, PermittedFixIsConvertedWithItsMeasurements) {
    CLLocationSource::shared().setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
    CLLocationSource::shared().setPosition(fix(31.1774276, 121.5272106));
    service->startTrackingLocation();
    settle();
    // The first fix after a start gives exactly one report, with no error.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].error);
    auto current = service->currentLocation();
    ASSERT_TRUE(current);
    EXPECT_EQ(reports[0].location, current);
    // Only the coordinate is converted; the other measurements are copied through unchanged.
    expectNear(current->coordinate(), 31.17530398364597, 121.531541859215, 1e-9);
    EXPECT_EQ(current->altitude(), 12);
    EXPECT_EQ(current->horizontalAccuracy(), 5);
    EXPECT_EQ(current->verticalAccuracy(), 3);
    EXPECT_EQ(current->course(), 90);
    EXPECT_EQ(current->speed(), 1.5);

    // The distance filter of 50 m holds back a move of a few metres; a longer move comes through.
    CLLocationSource::shared().setPosition(fix(31.1774476, 121.5272106));
    settle();
    EXPECT_EQ(reports.size(), 1u);
    CLLocationSource::shared().setPosition(fix(31.1874276, 121.5272106));
    settle();
    EXPECT_EQ(reports.size(), 2u);

    // After stopping, new positions give no reports.
    service->stopTrackingLocation();
    CLLocationSource::shared().setPosition(fix(31.3, 121.6));
    settle();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Location, NoUsableFixFallsBack) {
    struct Case {
        CLAuthorizationStatus status;
        std::shared_ptr<CLLocation> position;
        long errorCode;  // -1: no error
    } cases[] = {
        {kCLAuthorizationStatusAuthorizedAlways, fix(31.2, 121.5, -1), -1},  // invalid fix, no error
        {kCLAuthorizationStatusAuthorizedAlways, nullptr, kCLErrorLocationUnknown},
        {kCLAuthorizationStatusDenied, fix(31.2, 121.5), kCLErrorDenied},
        {kCLAuthorizationStatusRestricted, fix(31.2, 121.5), kCLErrorDenied},
    };
    for (const auto& c : cases) {
        reports.clear();
        CLLocationSource::shared().setAuthorizationStatus(c.status);
        CLLocationSource::shared().setPosition(c.position);
        service->startTrackingLocation();
        settle();
        service->stopTrackingLocation();
        ASSERT_EQ(reports.size(), 1u) << c.status;
        ASSERT_TRUE(reports[0].location);
        // Zero tolerance: the fallback is reported exactly as the constants give it.
        expectNear(reports[0].location->coordinate(), QXLocationMgr::kFallbackLatitude,
                   QXLocationMgr::kFallbackLongitude, 0);
        if (c.errorCode < 0) {
            EXPECT_FALSE(reports[0].error);
        } else {
            ASSERT_TRUE(reports[0].error);
            EXPECT_EQ(reports[0].error->domain(), kCLErrorDomain);
            EXPECT_EQ(reports[0].error->code(), c.errorCode);
        }
    }
}

TEST_F(Location, AsksForPermissionThenTracks) {
    CLLocationSource::shared().setPosition(fix(48.8566, 2.3522));  // outside China: unchanged
    service->startTrackingLocation();
    // The start block fires on every call, even when tracking has already begun, so two calls
    // count 2.
    service->startTrackingLocation();
    EXPECT_EQ(starts, 2);
    settle();
    // With the status not determined on the default version, starting asks for when-in-use
    // permission, and the simulated source grants it.
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusAuthorizedWhenInUse);
    ASSERT_FALSE(reports.empty());
    expectNear(service->currentLocation()->coordinate(), 48.8566, 2.3522, 0);

    // Reverse geocoding starts tracking again, so the start count reaches 3.
    service->reverseGeocodeLocation();
    EXPECT_TRUE(service->reverseGeocode());
    EXPECT_EQ(starts, 3);
}

TEST_F(Location, SystemsBeforeEightAreNotAsked) {
    // Before system 8 no permission is asked, so the status stays not determined and nothing is
    // reported.
    HostDevice::current().setSystemVersion("7.1");
    service->startTrackingLocation();
    settle();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusNotDetermined);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Location, Distances) {
    // One degree of longitude at the equator is about 111319.49 m, and a null place gives
    // kUnknownDistance.
    EXPECT_NEAR(QXLocationMgr::distanceBetweenClt2d1({0, 0}, {0, 1}), 111319.49, 0.01);
    EXPECT_EQ(QXLocationMgr::distanceBetweenPlace1(fix(30, 120), nullptr), QXLocationMgr::kUnknownDistance);

    // The shared service measures from its current location, once it has one.
    auto shared = QXLocationMgr::sharedLocationMgr();
    EXPECT_EQ(shared.get(), QXLocationMgr::sharedLocationMgr().get());
    // The shared instance lives across tests and may already hold a location, so the unknown case
    // is checked only when it has none.
    if (!shared->currentLocation()) {
        EXPECT_EQ(QXLocationMgr::distanceFromClt2d({30, 120}), QXLocationMgr::kUnknownDistance);
    }
    // Denied makes the shared service fall back, so a distance from the fallback is 0, and 31.2,
    // 121.5 lies more than 200 km from it.
    CLLocationSource::shared().setAuthorizationStatus(kCLAuthorizationStatusDenied);
    shared->startTrackingLocation();
    settle();
    shared->stopTrackingLocation();
    CLLocationCoordinate2D fallback{QXLocationMgr::kFallbackLatitude, QXLocationMgr::kFallbackLongitude};
    EXPECT_NEAR(QXLocationMgr::distanceFromClt2d(fallback), 0, 1e-6);
    EXPECT_GT(QXLocationMgr::distanceFromLocation(fix(31.2, 121.5)), 200000);
}

TEST(LocationSource, ReadsItsFileUnderTheHome) {
    struct Case {
        const char* json;
        CLAuthorizationStatus status;
        bool hasPosition;
    } cases[] = {
        {R"({"latitude": 31.2, "longitude": 121.5, "horizontalAccuracy": 20, "authorization": "always"})",
         kCLAuthorizationStatusAuthorizedAlways, true},
        {R"({"latitude": "31.2", "authorization": "denied"})", kCLAuthorizationStatusDenied, false},
        {"not json", kCLAuthorizationStatusNotDetermined, false},
    };
    for (const auto& c : cases) {
        // A fresh home for each case keeps one case's file from being read by the next.
        Sandbox::useTemporaryHome();
        std::ofstream(Sandbox::libraryDirectory() + "/location.json") << c.json;
        CLLocationSource::shared().reset();
        EXPECT_EQ(CLLocationSource::shared().authorizationStatus(), c.status) << c.json;
        auto position = CLLocationSource::shared().position();
        ASSERT_EQ(position != nullptr, c.hasPosition) << c.json;
        if (position) {
            EXPECT_EQ(position->horizontalAccuracy(), 20);
        }
    }
    // Leaves a fresh home and a reset source with no file for the tests that follow.
    Sandbox::useTemporaryHome();
    CLLocationSource::shared().reset();
}
