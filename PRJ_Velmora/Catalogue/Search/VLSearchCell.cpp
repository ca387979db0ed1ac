/*
 * Fills a reused row with one button per word. The buttons are framed by VLSearch::layoutWords, so
 * they match the height VLSearchView asked for.
 */
#include "Catalogue/Search/VLSearchCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Search/VLSearch.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

void VLSearchCell::setDataSearchArray(const Value& words) {
    // Without this, a reused cell would keep the buttons from its last words.
    removeAllSubviews(*contentView());
    auto names = VLSearch::wordsOf(words);
    auto layout = VLSearch::layoutWords(names, VLScreen::share().width());
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(layout.frames[i]);
        button->setBackgroundColor(UIColor::clearColor());
        button->setTitle(names[i]);
        button->setTitleColor(UIColor::grayColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        // The handler reads searchBlock_ when tapped, so a block set after the buttons still
        // applies. It reaches the cell through a raw pointer.
        auto* self = this;
        std::string word = names[i];
        addTouchUpInsideEventHandler(*button, [self, word](UIButton&) {
            if (self->searchBlock_) self->searchBlock_(word);
        });
        contentView()->addSubview(button);
    }
}
