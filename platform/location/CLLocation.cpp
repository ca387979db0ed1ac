/*
 * Stores a position with its measurements as given, or from a coordinate alone stamped with the
 * main run loop's clock, and derives a distance and a description from them.
 */
#include "location/CLLocation.h"

#include <GeographicLib/Geodesic.hpp>

#include <cstdio>

#include "foundation/RunLoop.h"

CLLocation::CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude)
    : coordinate_{latitude, longitude}, timestamp_(RunLoop::main().now()) {}

CLLocation::CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude,
                       CLLocationAccuracy horizontalAccuracy, CLLocationAccuracy verticalAccuracy,
                       CLLocationDirection course, CLLocationSpeed speed, double timestamp)
    : coordinate_(coordinate),
      altitude_(altitude),
      horizontalAccuracy_(horizontalAccuracy),
      verticalAccuracy_(verticalAccuracy),
      course_(course),
      speed_(speed),
      timestamp_(timestamp) {}

CLLocationDistance CLLocation::distanceFromLocation(const CLLocation& other) const {
    double metres = 0;
    // Solves the inverse geodesic problem on the ellipsoid, so two points on the equator one
    // degree of longitude apart come out about 111,319 m.
    GeographicLib::Geodesic::WGS84().Inverse(coordinate_.latitude, coordinate_.longitude, other.coordinate_.latitude,
                                             other.coordinate_.longitude, metres);
    return metres;
}

std::string CLLocation::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%+.8f,%+.8f> +/- %.2fm (speed %.2f mps / course %.2f)", coordinate_.latitude,
                  coordinate_.longitude, horizontalAccuracy_, speed_, course_);
    return text;
}
