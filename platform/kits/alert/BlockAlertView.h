#pragma once
// An alert that reports the tapped button's index to a block instead of a delegate. It is
// its own delegate, and the alert window keeps it while it is shown, so the caller need
// not hold it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/alerts/UIAlertView.h"

class BlockAlertView : public UIAlertView, public UIAlertViewDelegate {
public:
    using Handler = std::function<void(long buttonIndex)>;

    // Shown at once: the cancel button is index 0 when there is one, the others follow.
    static std::shared_ptr<BlockAlertView> show(const std::string& title, const std::string& message,
                                                const std::string& cancelButtonTitle,
                                                std::vector<std::string> otherButtonTitles, Handler handler);

    BlockAlertView(std::string title, std::string message, std::string cancelButtonTitle,
                   std::vector<std::string> otherButtonTitles, Handler handler);
    std::string className() const override { return "BlockAlertView"; }
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long buttonIndex) override;

private:
    Handler handler_;
};

VELMORA_PLATFORM_EXPORT_END
