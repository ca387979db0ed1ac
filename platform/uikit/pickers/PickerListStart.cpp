/*
 * Shared setup for the picker's list screens and their empty-library label.
 */
#include "uikit/pickers/PickerListStart.h"

#include "uikit/UIBarButtonItem.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIColor.h"

void startPickerList(UIViewController& board, const std::string& title, std::function<void()> cancel) {
    board.setTitle(title);
    board.view()->setBackgroundColor(UIColor::whiteColor());
    board.navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStyle::Plain, [cancel = std::move(cancel)](UIBarButtonItem&) {
            if (cancel) cancel();
        }));
}

std::shared_ptr<UILabel> emptyLibraryLabel(CGFloat width) {
    // The frame is fixed; callers set autoresizing themselves.
    auto label = std::make_shared<UILabel>(CGRectMake(0, 200, width, 30));
    label->setText("无照片或视频");
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor::grayColor());
    return label;
}
