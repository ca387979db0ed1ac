#pragma once
// MD5 digests (RFC 1321) of data values. Anything but data gives nothing.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include "foundation/Value.h"

// The 16-byte digest as a data value.
Value MD5(const Value& self);
// The digest as 32 lower-case hexadecimal digits.
Value MD5String(const Value& self);

QXSERVICES_EXPORT_END
