#pragma once
// A horizontally scrolling row of title buttons (tags 10000 + index) with a red marker
// under the selected one. The data source gives the count and titles; the delegate hears
// of each selection.

#include <memory>
#include <string>

#include "uikit/scroll/UIScrollView.h"

class TTSlidingMenu;
class UIButton;
class UIColor;
class UIImageView;

class TTSlidingMenuDataSource {
public:
    virtual ~TTSlidingMenuDataSource() = default;
    virtual long numberOfItemsForMenu(TTSlidingMenu& menu) = 0;
    virtual std::string slidingMenuTitleForItemAtIndex(TTSlidingMenu& menu, long index) = 0;
};

class TTSlidingMenuDelegate {
public:
    virtual ~TTSlidingMenuDelegate() = default;
    virtual void slidingMenuItemSelectedAtIndex(TTSlidingMenu&, long /*index*/) {}
};

class TTSlidingMenu : public UIScrollView {
public:
    static constexpr long kTagBase = 10000;
    static constexpr unsigned kSelectedState = 4;

    explicit TTSlidingMenu(CGRect frame);
    std::string className() const override { return "TTSlidingMenu"; }

    std::shared_ptr<TTSlidingMenuDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TTSlidingMenuDataSource> source) { dataSource_ = std::move(source); }
    std::shared_ptr<TTSlidingMenuDelegate> itemSelectedDelegate() const { return delegate_.lock(); }
    void setItemSelectedDelegate(std::weak_ptr<TTSlidingMenuDelegate> delegate) { delegate_ = std::move(delegate); }

    // Rebuilds the buttons; on the next turn of the main queue the first one is selected
    // and the delegate told.
    void reloadMenus();
    // Selects a title and tells the delegate (the flag is not used).
    void setSelectedIndex(long index, bool animated);
    // Marks a title (state 4 selects it) without telling the delegate.
    void setControlState(unsigned state, long index);
    void buttonTapped(UIButton& button);
    // Gives every title button its colours again.
    void refreshViews();

    long itemCount() const { return itemCount_; }
    const std::shared_ptr<UIImageView>& bottomLayer() const { return bottomLayer_; }

private:
    void styleButton(UIButton& button) const;

    std::weak_ptr<TTSlidingMenuDataSource> dataSource_;
    std::weak_ptr<TTSlidingMenuDelegate> delegate_;
    long itemCount_ = 0;
    std::shared_ptr<UIImageView> bottomLayer_;
};
