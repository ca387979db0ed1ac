#pragma once
// Reads a text that is exactly one quoted string of the old-style (OpenStep) property-list
// format, resolving its escapes: \U with up to four hex digits, up to three octal digits,
// \a \b \f \n \r \t \v, and a backslash before any other character standing for it.
// Nothing when the quote is not closed or anything but white space follows it.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> readOpenStepQuotedString(std::string_view text);

QXSERVICES_EXPORT_END
