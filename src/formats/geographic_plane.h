// Longitude and latitude (WGS84, in degrees, as RFC 7946 GeoJSON gives
// them) to and from a local plane in metres: east and north of an origin on
// the floor, on the plane that touches the ellipsoid there. A point is
// placed on the plane straight below or above its place on the ellipsoid,
// so a distance d from the origin shrinks at most by d^2 / (2 R^2) of itself
// (R >= 6,335 km): under 1.3e-8 of it within a kilometre of the origin,
// 13 micrometres in that kilometre, and 1.3e-6 (1.3 mm) within ten.
#pragma once

#include "geometry.h"

namespace sensor_layout {

struct GeographicPlane {
    double longitude = 0.0;  // the origin, in degrees
    double latitude = 0.0;
    // The origin on the ellipsoid, earth-centred, and the plane's east,
    // north and up directions there.
    double origin[3] = {};
    double east[3] = {};
    double north[3] = {};
    double up[3] = {};
};

// The plane touching the ellipsoid at the longitude and latitude given.
GeographicPlane planeAt(double longitude, double latitude);

// A point (x longitude, y latitude, in degrees) in metres east and north of
// the plane's origin.
Point toPlane(const GeographicPlane& plane, Point lonLat);

// The point of the ellipsoid that `toPlane` places at `onPlane`, as
// longitude and latitude in degrees.
Point toLonLat(const GeographicPlane& plane, Point onPlane);

}  // namespace sensor_layout
