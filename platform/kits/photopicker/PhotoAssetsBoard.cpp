/*
 * Shows one album as a grid of square buttons, four to a row, each holding its photo and a hidden
 * number badge. Taps go through the shared picker's toggle, which holds the choice. After each
 * tap, and each time the board appears, the badges are redrawn from that choice.
 */
#include "kits/photopicker/PhotoAssetsBoard.h"

#include <algorithm>
#include <filesystem>

#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/CALayer.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
constexpr CGFloat kGap = 2;
constexpr int kColumns = 4;
constexpr CGFloat kBadge = 22;
}  // namespace

void PhotoAssetsBoard::viewDidLoad() {
    setTitle(album_.name);
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    auto picker = picker_;
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStyle::Plain,
                                                                           [picker](UIBarButtonItem&) {
                                                                               if (auto p = picker.lock()) p->finish();
                                                                           }));
    CGFloat width = root->bounds().size.width;
    // Four columns have three 2-point gaps between them, so a width of 320 gives squares of (320 −
    // 6) / 4 = 78.5.
    CGFloat side = (width - kGap * (kColumns - 1)) / kColumns;
    auto grid = std::make_shared<UIScrollView>(root->bounds());
    grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Rows round up, so 9 photos need 3 rows and, at that width, a content height of 3 × 80.5 =
    // 241.5.
    std::size_t rows = (album_.photos.size() + kColumns - 1) / kColumns;
    grid->setContentSize({width, CGFloat(rows) * (side + kGap)});
    root->addSubview(grid);
    auto self = std::weak_ptr<PhotoAssetsBoard>(sharedAs<PhotoAssetsBoard>());
    for (std::size_t i = 0; i < album_.photos.size(); ++i) {
        // Photo i goes in column i % 4 and row i / 4; with 78.5-point squares, photo 5 lands at
        // (80.5, 80.5).
        CGRect frame = CGRectMake(CGFloat(i % kColumns) * (side + kGap), CGFloat(i / kColumns) * (side + kGap), side, side);
        auto cell = std::make_shared<UIButton>(frame);
        auto thumbnail = std::make_shared<UIImageView>(cell->bounds());
        auto picture = UIImage::imageWithContentsOfFile(album_.photos[i].path);
        thumbnail->setImage(picture);
        // A file that does not decode (damaged, or too many pixels) stays a grey square
        // that cannot be chosen: nothing could be sent for it.
        if (!picture) {
            thumbnail->setBackgroundColor(UIColor::colorWithWhite(0.86, 1));
            cell->setEnabled(false);
        }
        thumbnail->setContentMode(UIViewContentMode::ScaleAspectFill);
        thumbnail->setClipsToBounds(true);
        thumbnail->setUserInteractionEnabled(false);
        cell->addSubview(thumbnail);
        auto badge = std::make_shared<UILabel>(CGRectMake(side - kBadge - 4, 4, kBadge, kBadge));
        badge->setBackgroundColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
        badge->setTextColor(UIColor::whiteColor());
        badge->setFont(UIFont::boldSystemFontOfSize(13));
        badge->setTextAlignment(NSTextAlignmentCenter);
        // A corner radius of half the 22-point side makes the badge a circle, 4 points in from the
        // cell's top-right corner.
        badge->layer()->setCornerRadius(kBadge / 2);
        badge->setClipsToBounds(true);
        badge->setUserInteractionEnabled(false);
        badge->setHidden(true);
        cell->addSubview(badge);
        // Badges are pushed in photo order, so badges_[i] belongs to album_.photos[i], and
        // showChoice relies on that.
        badges_.push_back(badge);
        cell->setAccessibilityLabel(std::filesystem::path(album_.photos[i].path).filename().string());
        cell->addTarget(nullptr, [self, i](UIControl&) {
            if (auto board = self.lock()) board->tapped(i);
        }, UIControlEventTouchUpInside);
        grid->addSubview(cell);
    }
}

void PhotoAssetsBoard::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Redraws the badges from the picker's current choice on every appearance, not only after taps
    // on this board.
    showChoice();
}

void PhotoAssetsBoard::tapped(std::size_t index) {
    auto picker = picker_.lock();
    if (!picker) return;
    const auto& photo = album_.photos[index];
    // A new asset is made on every tap, but the picker matches by path, so the tap still unchooses
    // a photo chosen earlier. False means the maximum is reached, and the alert states that
    // number.
    if (!picker->toggle(std::make_shared<PhotoAsset>(photo.path, photo.referenceURL))) {
        auto alert = std::make_shared<UIAlertView>(
            "", "最多只能选择" + std::to_string(picker->maximumNumberOfSelection()) + "张照片",
            std::weak_ptr<UIAlertViewDelegate>(), "我知道了");
        alert->show();
    }
    showChoice();
}

void PhotoAssetsBoard::showChoice() {
    auto picker = picker_.lock();
    if (!picker) return;
    const auto& chosen = picker->selectedAssets();
    for (std::size_t i = 0; i < badges_.size(); ++i) {
        auto place = std::find_if(chosen.begin(), chosen.end(),
                                  [&](auto& asset) { return asset->path() == album_.photos[i].path; });
        // The badge shows the photo's 1-based place in the choice: the third photo chosen shows 3,
        // and unchoosing an earlier photo renumbers the later ones.
        badges_[i]->setHidden(place == chosen.end());
        if (place != chosen.end()) badges_[i]->setText(std::to_string(place - chosen.begin() + 1));
    }
}
