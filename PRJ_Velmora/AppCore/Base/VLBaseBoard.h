#pragma once
// The base of the app's form boards: the app's navigation-bar look and back item, pushed
// boards hide the tab bar while tab roots keep it, page views are tracked under the
// board's title, and a board leaving the screen hides the progress overlay.

#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"

class UIBarButtonItem;

class VLBaseBoard : public QXViewBoard {
public:
    VLBaseBoard() { setHidesBottomBarWhenPushed(true); }
    std::string className() const override { return "VLBaseBoard"; }
    void setIsTop(bool isTop) override;
    // Subclasses call it first: the base set-up, then the app's look.
    void viewDidLoad() override;
    // Page views begin and end under the board's title.
    void viewWillAppear(bool animated) override;
    // The base call (which hides the progress overlay on every board), then the page end.
    void viewWillDisappear(bool animated) override;

    // The left back item of a pushed board; nothing on a tab root.
    const std::shared_ptr<UIBarButtonItem>& backItem() const { return backItem_; }
    void setBackItem(std::shared_ptr<UIBarButtonItem> item) { backItem_ = std::move(item); }

private:
    std::shared_ptr<UIBarButtonItem> backItem_;
};
