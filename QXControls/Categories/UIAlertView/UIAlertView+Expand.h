#pragma once
// One-button alerts, the default button reading "确定", and a message alert that goes by
// itself.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

class UIAlertView;

// Shown: the title, the message and one cancel button.
std::shared_ptr<UIAlertView> TTSimpleAlert(const std::string& title, const std::string& message,
                                           const std::string& cancelButtonTitle);
std::shared_ptr<UIAlertView> TTAlert(const std::string& title, const std::string& message);

namespace UIAlertViewExpand {
// The message without buttons, dismissed 1.5 seconds later as if button 0 were pressed.
std::shared_ptr<UIAlertView> showWithStatus(const std::string& message);
}

QXCONTROLS_EXPORT_END
