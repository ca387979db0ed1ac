#pragma once
// A flat XML writer for dictionaries.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include "foundation/Value.h"

// "<xml>", then <key>value</key> for each entry in the dictionary's order with the value's
// printable text, then "</xml>". Markup characters in keys and values are escaped so that
// no entry can add elements of its own. Nothing when the receiver is not a dictionary.
Value XMLString(const Value& self);

QXSERVICES_EXPORT_END
