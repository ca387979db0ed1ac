#pragma once
// The platform counts text in UTF-16 code units; these move between that view and the
// UTF-8 texts we store. Ill-formed input is replaced by U+FFFD rather than refused.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>
#include <string_view>

std::u16string utf16Units(std::string_view utf8);
std::string utf8FromUnits(std::u16string_view units);

QXSERVICES_EXPORT_END
