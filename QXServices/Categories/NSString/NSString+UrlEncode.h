#pragma once
// Percent-encoding, query strings and links. Operations on a receiver give nothing when
// the receiver is not a text; the class operations (queryStringFrom...) always give a text.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>
#include <vector>

#include "QXServices/Categories/NSString/NSStringEncoding.h"
#include "foundation/Value.h"

// Every byte of the text in the encoding except ASCII letters, digits and - . _ ~ becomes
// %XX (upper-case hex). Nothing when the text has no form in the encoding.
Value urlEncode(const Value& self);
Value urlEncodeUsingEncoding(const Value& self, NSStringEncoding encoding);
// Every %XX escape replaced by what it encodes; a plus sign stays. Nothing when an escape
// is malformed or the escaped bytes are not valid text in the encoding.
Value urlDecode(const Value& self);
Value urlDecodeUsingEncoding(const Value& self, NSStringEncoding encoding);
// key=value&key=value into a mutable dictionary: keys as written, values percent-decoded,
// a later key replacing an earlier one. Pieces without "=" are skipped; a value that does
// not decode is kept as written.
Value dictionaryFromURLParameters(const Value& self);
// A mutable array of every http:// or https:// link (any case), each running to the next space.
Value allURLs(const Value& self);

// Query texts. Keys and values are both percent-encoded so that neither can add or split
// a parameter.
std::string queryStringFromDictionary(const Value& dictionary);
// A flat list read in pairs (key, value); a pair with anything but a text or a number in
// it is skipped, and so is a last key without a value.
std::string queryStringFromArray(const Value& array);
// A key, then alternating values and keys; the first absent value ends the list.
std::string queryStringFromKeyValues(const std::vector<Value>& keysAndValues);

// The link with the query appended after "?", or after "&" when it already has a query.
Value urlByAppendingDict(const Value& self, const Value& dictionary);
Value urlByAppendingArray(const Value& self, const Value& array);
Value urlByAppendingKeyValues(const Value& self, const std::vector<Value>& keysAndValues);

QXSERVICES_EXPORT_END
