#pragma once
// QXControls is built with hidden visibility: it exports its headers' declarations (classes,
// categories, the version symbols), each header wrapping them in these two.
#define QXCONTROLS_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define QXCONTROLS_EXPORT_END _Pragma("GCC visibility pop")
