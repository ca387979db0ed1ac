#pragma once
// The first tab's root board. The bar holds the logo, the search field and the message
// bell; under it a title slider lists "首页" and one title per top class, and a page
// scroller shows the selected page: the home feed (VLHomeView) or a class page
// (VLNavTableView), each loading the first time it is shown. Tapped content opens through
// the content router; the feed's quick entries open their boards; a searched word opens
// the goods list for it. While the search field is edited the hot words and the word
// history are shown over the tab bar.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "Catalogue/Slider/TTSlidingMenu.h"
#include "Catalogue/Home/VLMessageBell.h"
#include "Catalogue/Slider/TTSlidingPages.h"
#include "foundation/NotificationCenter.h"
#include "uikit/text/UITextField.h"

class TTSlidingMenuItem;
class UIButton;
class VLSearchText;
class VLSearchView;

class VLHomeBoard : public VLTableViewBoard,
                    public TTSlidingMenuDataSource,
                    public TTSlidingMenuDelegate,
                    public TTSlidingPageDataSource,
                    public TTSlidingPagesDelegate,
                    public UITextFieldDelegate {
public:
    static constexpr long kDotTag = VLMessageBell::kDotTag;
    // The most classes the slider takes from a reply; the rest are left out with a line.
    static constexpr std::size_t kMaxClasses = 100;

    std::string className() const override { return "VLHomeBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The quick entries of the feed: coupons, group buying, scan, points, classes.
    void openQuickEntry(long index);
    void rightBarButton();
    // The unread dot on the bell follows the message centre's flag.
    void checkMessage();
    void showMessageTips() { setMessageDotHidden(false); }
    void hideMessageTips() { setMessageDotHidden(true); }
    // Asks for the hot words and adds them to the ones held (the field asks afresh instead).
    void searchData();
    void setItemSelectedAtIndex(long index);
    // The page of slider entry `index`, made the first time it is asked for; nullptr past
    // the entries.
    std::shared_ptr<UIView> pageAt(long index);

    long numberOfItemsForMenu(TTSlidingMenu&) override { return long(slidingMenus_.size()); }
    std::string slidingMenuTitleForItemAtIndex(TTSlidingMenu&, long index) override;
    void slidingMenuItemSelectedAtIndex(TTSlidingMenu&, long index) override;
    std::shared_ptr<UIView> viewAtIndex(long index) override;
    void slidingPagesCurrentPageChanged(TTSlidingPages&, long index) override;
    bool textFieldShouldBeginEditing(UITextField&) override;
    bool textFieldShouldReturn(UITextField& field) override;

    const std::vector<std::shared_ptr<TTSlidingMenuItem>>& slidingMenus() const { return slidingMenus_; }
    const std::shared_ptr<TTSlidingMenu>& slidingMenu() const { return slidingMenu_; }
    const std::shared_ptr<TTSlidingPages>& slidingPages() const { return slidingPages_; }
    const std::shared_ptr<VLSearchText>& searchField() const { return searchField_; }
    const std::shared_ptr<VLSearchView>& searchView() const { return searchView_; }
    const std::shared_ptr<VLMessageBell>& bellView() const { return bellView_; }
    const std::shared_ptr<UIButton>& topButton() const { return topButton_; }
    long previousItemIndex() const { return previousItemIndex_; }

private:
    std::shared_ptr<VLHomeBoard> self() { return std::static_pointer_cast<VLHomeBoard>(shared_from_this()); }
    void initNav();
    void initSlider();
    void createSlidingMenus();
    void addHomePage();
    void takeClasses(const Value& data);
    void takeHotWords(const Value& data);
    // Ends editing and takes the suggestions away.
    void closeSuggestions();
    // Records the word and opens its goods list; nothing for an empty word.
    void search(const std::string& word);
    void setMessageDotHidden(bool hidden);
    void tapBell();

    std::vector<std::shared_ptr<TTSlidingMenuItem>> slidingMenus_;
    std::shared_ptr<TTSlidingMenu> slidingMenu_;
    std::shared_ptr<TTSlidingPages> slidingPages_;
    long previousItemIndex_ = 0;
    std::shared_ptr<VLSearchView> searchView_;
    Value searchArray_ = Value::mutableArray();
    std::shared_ptr<VLSearchText> searchField_;
    std::shared_ptr<VLMessageBell> bellView_;
    std::shared_ptr<UIButton> topButton_;
};
