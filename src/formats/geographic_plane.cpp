#include "geographic_plane.h"

#include <cmath>
#include <numbers>

#include "portable_trig.h"

namespace sensor_layout {
namespace {

// WGS84: the equator's radius and the flattening.
constexpr double kEquatorRadius = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kSquaredEccentricity = kFlattening * (2 - kFlattening);
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

struct Vector {
    double x, y, z;
};

Vector onEllipsoid(double longitude, double latitude) {
    const double phi = latitude * kRadiansPerDegree;
    const double lambda = longitude * kRadiansPerDegree;
    const double sinPhi = portable::sin(phi);
    const double cosPhi = portable::cos(phi);
    const double normal = kEquatorRadius / std::sqrt(1 - kSquaredEccentricity * sinPhi * sinPhi);
    return {normal * cosPhi * portable::cos(lambda), normal * cosPhi * portable::sin(lambda),
            normal * (1 - kSquaredEccentricity) * sinPhi};
}

double dot(const double (&a)[3], Vector b) { return a[0] * b.x + a[1] * b.y + a[2] * b.z; }

}  // namespace

GeographicPlane planeAt(double longitude, double latitude) {
    GeographicPlane plane;
    plane.longitude = longitude;
    plane.latitude = latitude;
    const Vector origin = onEllipsoid(longitude, latitude);
    plane.origin[0] = origin.x;
    plane.origin[1] = origin.y;
    plane.origin[2] = origin.z;
    const double sinPhi = portable::sin(latitude * kRadiansPerDegree);
    const double cosPhi = portable::cos(latitude * kRadiansPerDegree);
    const double sinLambda = portable::sin(longitude * kRadiansPerDegree);
    const double cosLambda = portable::cos(longitude * kRadiansPerDegree);
    const double east[3] = {-sinLambda, cosLambda, 0.0};
    const double north[3] = {-sinPhi * cosLambda, -sinPhi * sinLambda, cosPhi};
    const double up[3] = {cosPhi * cosLambda, cosPhi * sinLambda, sinPhi};
    for (int i = 0; i < 3; ++i) {
        plane.east[i] = east[i];
        plane.north[i] = north[i];
        plane.up[i] = up[i];
    }
    return plane;
}

Point toPlane(const GeographicPlane& plane, Point lonLat) {
    const Vector at = onEllipsoid(lonLat.x, lonLat.y);
    const Vector from{at.x - plane.origin[0], at.y - plane.origin[1], at.z - plane.origin[2]};
    return {dot(plane.east, from), dot(plane.north, from)};
}

Point toLonLat(const GeographicPlane& plane, Point onPlane) {
    // The point of the plane, then along the up direction to the ellipsoid:
    // the root of a quadratic in the height u nearest the plane.
    const double base[3] = {plane.origin[0] + onPlane.x * plane.east[0] + onPlane.y * plane.north[0],
                            plane.origin[1] + onPlane.x * plane.east[1] + onPlane.y * plane.north[1],
                            plane.origin[2] + onPlane.x * plane.east[2] + onPlane.y * plane.north[2]};
    // (x^2 + y^2) / a^2 + z^2 / b^2 = 1, each scaled by a^2.
    const double polar = 1 - kSquaredEccentricity;  // b^2 / a^2
    const double a =
        plane.up[0] * plane.up[0] + plane.up[1] * plane.up[1] + plane.up[2] * plane.up[2] / polar;
    const double b = 2 * (base[0] * plane.up[0] + base[1] * plane.up[1] + base[2] * plane.up[2] / polar);
    const double c =
        base[0] * base[0] + base[1] * base[1] + base[2] * base[2] / polar - kEquatorRadius * kEquatorRadius;
    // b is positive (up points outwards): this form of the root near 0
    // loses nothing to cancellation.
    const double u = -2 * c / (b + std::sqrt(b * b - 4 * a * c));
    const double x = base[0] + u * plane.up[0];
    const double y = base[1] + u * plane.up[1];
    const double z = base[2] + u * plane.up[2];
    // On the ellipsoid, the geodetic latitude's tangent is z / (p (1 - e^2)).
    const double p = std::sqrt(x * x + y * y);
    return {portable::atan2(y, x) / kRadiansPerDegree, portable::atan2(z, p * polar) / kRadiansPerDegree};
}

}  // namespace sensor_layout
