#pragma once
// The base of the app's list, detail and page boards: as VLBaseBoard, with a table
// without separators, a back item whose image can be changed, a navigation bar that can
// let the page show through, and a pop that also ends every notification observation
// of the board.

#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"

class UIBarButtonItem;
class UIImage;

class VLTableViewBoard : public QXTableViewBoard {
public:
    VLTableViewBoard() { setHidesBottomBarWhenPushed(true); }
    std::string className() const override { return "VLTableViewBoard"; }
    void setIsTop(bool isTop) override;
    // Subclasses call it first: the base set-up, then the app's look.
    void viewDidLoad() override;
    // Page views begin and end under the board's title.
    void viewWillAppear(bool animated) override;
    // The base call (which hides the progress overlay on every board), then the page end.
    void viewWillDisappear(bool animated) override;
    void popBoard() override;

    const std::shared_ptr<UIBarButtonItem>& backItem() const { return backItem_; }
    void setBackItem(std::shared_ptr<UIBarButtonItem> item) { backItem_ = std::move(item); }
    // The back item's button shows the image in its normal state.
    void setBackItemImage(std::shared_ptr<UIImage> image);
    // true: a translucent bar without its background, so the page shows through; false:
    // an opaque bar with its background back.
    void hiddenNavigationBar(bool hidden);

private:
    std::shared_ptr<UIBarButtonItem> backItem_;
};
