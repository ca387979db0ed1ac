#pragma once
// Lenient conversions of any value, for reading server replies without first testing
// what kind of value arrived. None fails: what cannot be converted gives the absent
// value, 0 or false, and every conversion of the absent value gives that too, so
// conversions chain safely over missing keys.
//
// Numbers are read from text the platform's way: leading white space skipped, then
// as many characters as form a number ("12.9" reads 12 as an integer, "12abc" reads 12,
// "abc" reads 0). asInteger, asInt, asFloat and asBool read the text of asNSString.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <cstdint>

#include "foundation/Value.h"

Value asNSNumber(const Value& value);             // a number, or the absent value
Value asNSString(const Value& value);             // a text; the null value gives the empty text
Value asNSDate(const Value& value);               // a date; a text that fits no date pattern gives nothing
Value asNSData(const Value& value);               // bytes: data itself, or a text's UTF-8 bytes
Value asNSArray(const Value& value);              // an array; any other value becomes a one-element array
Value asNSMutableArray(const Value& value);       // the value when it already is a mutable array
Value asNSDictionary(const Value& value);         // the value when it is a dictionary
Value asNSMutableDictionary(const Value& value);  // itself when mutable, else a mutable copy
std::int64_t asInteger(const Value& value);
std::int32_t asInt(const Value& value);
float asFloat(const Value& value);
bool asBool(const Value& value);

QXSERVICES_EXPORT_END
