/*
 * Helpers shared by boards that have a search field. One sends a single GET for the hot words and
 * hands the reply's data to a block, cutting a long list first. The other builds the bar's cancel
 * button, wired to a block. Neither keeps any state, so the caller owns the button and decides
 * what each block does.
 */
#include "Catalogue/Search/VLHotWordsAndCancel.h"

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/Log.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

void askHotWords(std::function<void(const Value& data)> take) {
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductHotsTarget", Value(),
        [take = std::move(take)](const Value& data) {
            if (!take) return;
            // A reply that is not an array, or a list of at most kMaxHotWords, goes to the block
            // untouched. Only a longer list is copied and cut. A missing block drops the reply.
            if (!data.isArray() || data.count() <= kMaxHotWords) return take(data);
            NSLog("askHotWords: Product/ProductHotsTarget answered %zu hot words; showing the first %zu", data.count(),
                  kMaxHotWords);
            const auto& words = data.elements();
            take(Value::array(std::vector<Value>(words.begin(), words.begin() + kMaxHotWords)));
        },
        [](const std::shared_ptr<NSError>&) {});
}

std::shared_ptr<UIButton> searchCancelButton(std::function<void()> onTap) {
    auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
    cancel->setFrame(CGRectMake(0, 0, 37, 44));
    cancel->setBackgroundColor(UIColor::clearColor());
    cancel->setTitle("取消");
    cancel->setTitleColor(UIColor::colorWithWhite(0.4, 1));
    cancel->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // The tap handler owns its copy of the block, and an empty block makes a tap do nothing.
    addTouchUpInsideEventHandler(*cancel, [onTap = std::move(onTap)](UIButton&) {
        if (onTap) onTap();
    });
    return cancel;
}
