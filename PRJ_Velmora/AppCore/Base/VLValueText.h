#pragma once
// A reply value as text the way the app shows it: numbers written out, null as "".

#include <string>

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Value.h"

inline std::string valueText(const Value& value) { return asNSString(value).text(); }
