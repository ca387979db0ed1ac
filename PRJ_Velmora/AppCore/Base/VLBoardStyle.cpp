#include "AppCore/Base/VLBoardStyle.h"

#include "foundation/HostDevice.h"

#include <cstdlib>

#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIDevice.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

void styleNavigationBar(UINavigationBar& bar) {
    // Before system version 7 the bar's tint coloured the bar itself.
    if (std::atof(UIDevice::currentDevice()->systemVersion().c_str()) >= 7) bar.setBarTintColor(UIColor::whiteColor());
    else bar.setTintColor(UIColor::whiteColor());
    bar.setTranslucent(true);
    NSTextAttributes title;
    title.foregroundColor = UIColor::grayColor();
    static const auto font = UIFont::fontWithName("AmericanTypewriter", 18);  // looked up (and reported) once
    title.font = font;
    bar.setTitleTextAttributes(title);
}

std::shared_ptr<UIBarButtonItem> makeBackItem(QXViewBoard& board) {
    // The item lives in the board's navigation item: it must not keep the board alive.
    std::weak_ptr<QXViewBoard> weak = std::dynamic_pointer_cast<QXViewBoard>(board.weak_from_this().lock());
    auto item = UIBarButtonItemExpand::itemWithImage(UIImage::imageNamed("返回"), [weak](UIButton&) {
        if (auto strong = weak.lock()) strong->popBoard();
    });
    // Nearer the screen edge than the item's frame would put it.
    if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView()))
        button->setImageEdgeInsets(UIEdgeInsetsMake(0, -10, 0, 10));
    board.navigationItem()->setLeftBarButtonItem(item);
    return item;
}

}  // namespace

std::shared_ptr<UIBarButtonItem> applyBoardStyle(QXViewBoard& board) {
    board.view()->setBackgroundColor(UIColor::whiteColor());
    if (auto nav = board.navigationController()) styleNavigationBar(*nav->navigationBar());
    return board.isTop() ? nullptr : makeBackItem(board);
}

double barsBottom() { return std::strtol(HostDevice::current().systemVersion().c_str(), nullptr, 10) >= 7 ? 64 : 44; }
