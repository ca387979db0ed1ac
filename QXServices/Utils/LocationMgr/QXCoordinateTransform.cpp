/*
 * Shifts a WGS-84 point into GCJ-02 in two stages. First, two polynomial-plus-sine functions give
 * raw latitude and longitude offsets, computed from the point's distance to 105°E, 35°N. The
 * caller then scales those offsets into degrees, using the ellipsoid's radii of curvature at the
 * point's latitude.
 */
#include "QXServices/Utils/LocationMgr/QXCoordinateTransform.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kSemiMajorAxis = 6378245.0;                 // Krasovsky 1940, metres
constexpr double kEccentricitySquared = 0.00669342162296594323;
constexpr double kPi = std::numbers::pi;

double latitudeOffset(double x, double y) {
    double offset = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    offset += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    offset += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    offset += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return offset;
}

double longitudeOffset(double x, double y) {
    double offset = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    offset += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    offset += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    offset += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return offset;
}

}  // namespace

// Strict comparisons put points exactly on the box edges inside the box. The box also keeps
// latitude below 56°, so the cos in the longitude step never reaches zero.
bool QXCoordinateIsOutOfChina(CLLocationCoordinate2D c) {
    return c.longitude < 72.004 || c.longitude > 137.8347 || c.latitude < 0.8293 || c.latitude > 55.8271;
}

CLLocationCoordinate2D QXCoordinateWGS84ToGCJ02(CLLocationCoordinate2D c) {
    if (QXCoordinateIsOutOfChina(c)) return c;
    double dLatitude = latitudeOffset(c.longitude - 105.0, c.latitude - 35.0);
    double dLongitude = longitudeOffset(c.longitude - 105.0, c.latitude - 35.0);
    double radLatitude = c.latitude / 180.0 * kPi;
    double magic = std::sin(radLatitude);
    magic = 1 - kEccentricitySquared * magic * magic;
    double sqrtMagic = std::sqrt(magic);
    // The offsets are treated as metres. Dividing by the meridian radius a(1−e²)/(1−e²sin²φ)^1.5,
    // or by the parallel's radius a·cosφ/√(1−e²sin²φ), each times π/180, turns them into degrees.
    dLatitude = (dLatitude * 180.0) / ((kSemiMajorAxis * (1 - kEccentricitySquared)) / (magic * sqrtMagic) * kPi);
    dLongitude = (dLongitude * 180.0) / (kSemiMajorAxis / sqrtMagic * std::cos(radLatitude) * kPi);
    return {c.latitude + dLatitude, c.longitude + dLongitude};
}
