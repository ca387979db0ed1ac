#pragma once
// WGS-84 coordinates to the offset system used by maps of mainland China (GCJ-02), by
// the published transform on the Krasovsky ellipsoid. Points outside China's bounding
// box are left unchanged.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include "location/CLLocation.h"

bool QXCoordinateIsOutOfChina(CLLocationCoordinate2D coordinate);
CLLocationCoordinate2D QXCoordinateWGS84ToGCJ02(CLLocationCoordinate2D coordinate);

QXSERVICES_EXPORT_END
