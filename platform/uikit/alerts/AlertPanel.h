#pragma once
// The look shared by alert views, action sheets and alert controllers: a centred
// rounded panel (title, message, text fields, buttons) or a bottom sheet (a block of
// entries and a separate cancel block). Buttons report their index as given.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"

class UIButton;
class UITextField;

enum class AlertButtonStyle { Default, Cancel, Destructive };

// A button of the panel: its title and how it looks.
struct AlertButton {
    std::string title;
    AlertButtonStyle style = AlertButtonStyle::Default;
};

class AlertPanel : public UIView {
public:
    using Tap = std::function<void(std::size_t index)>;
    enum class Kind { Alert, Sheet };

    AlertPanel(Kind kind, std::string title, std::string message, std::vector<AlertButton> buttons,
               std::vector<std::shared_ptr<UITextField>> textFields, Tap tap);
    std::string className() const override { return kind_ == Kind::Alert ? "UIAlertPanel" : "UIActionSheetPanel"; }

    // Lays the pieces out and answers the panel's size for a screen of this size.
    CGSize arrange(CGSize screen);
    // The button of an index (nullptr past the end).
    std::shared_ptr<UIButton> buttonAtIndex(std::size_t index) const;

    static constexpr CGFloat kAlertWidth = 270;

private:
    CGSize arrangeAlert();
    CGSize arrangeSheet(CGSize screen);
    std::shared_ptr<UIView> hairline(CGRect frame);

    Kind kind_;
    std::vector<AlertButton> buttons_;
    std::vector<std::shared_ptr<UIButton>> buttonViews_;
    std::vector<std::shared_ptr<UITextField>> textFields_;
    std::shared_ptr<UIView> titleLabel_;
    std::shared_ptr<UIView> messageLabel_;
    std::vector<std::shared_ptr<UIView>> lines_;
    std::shared_ptr<UIView> mainBlock_;    // sheets: the entries
    std::shared_ptr<UIView> cancelBlock_;  // sheets: the cancel entry
};

VELMORA_PLATFORM_EXPORT_END
