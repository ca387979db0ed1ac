/*
 * Builds the view controllers inside an image picker: a four-column grid of library thumbnails, a
 * camera viewfinder with shutter and cancel, and a review screen that can carry a square crop box.
 * Each screen holds the picker weakly and calls pick, cancel or finish on it only while it still
 * exists. Each screen's viewWillAppear sets whether the navigation bar shows. The review screen
 * keeps the crop in picture points and maps it to view points through shownArea_ and shownScale_,
 * which addCropBox computes once from the image view's frame.
 */
#include "uikit/pickers/PickerBoards.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/pickers/PickerListStart.h"
#include "uikit/pickers/UIImagePickerController.h"

namespace {

constexpr CGFloat kPickerGap = 1;
constexpr int kPickerColumns = 4;
constexpr CGFloat kBarHeight = 72;

// With a null target, the action alone runs on touch-up.
std::shared_ptr<UIButton> textButton(const std::string& title, UIControl::Action action) {
    auto button = std::make_shared<UIButton>();
    button->setTitle(title);
    button->setTitleColor(UIColor::whiteColor());
    button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    button->addTarget(nullptr, std::move(action), UIControlEventTouchUpInside);
    return button;
}

}  // namespace

void PhotoGridBoard::viewDidLoad() {
    // The lambdas copy the weak pointer, so buttons never keep the picker alive.
    auto picker = picker_;
    startPickerList(*this, "相机胶卷", [picker] {
        if (auto p = picker.lock()) p->cancel();
    });
    auto root = view();
    auto photos = PhotoLibrary::photos();
    CGFloat width = root->bounds().size.width;
    // For example, at width 320 each cell side is (320 - 3) / 4 = 79.25.
    CGFloat side = (width - kPickerGap * (kPickerColumns - 1)) / kPickerColumns;
    // An empty library shows only the label, with no grid.
    if (photos.empty()) {
        auto label = emptyLibraryLabel(width);
        label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        root->addSubview(label);
        return;
    }
    // The grid scrolls under the navigation bar when the library is longer than the screen.
    CGFloat top = 64;
    // The top inset and the matching negative offset start the first row just below the 64-point
    // bar.
    auto grid = std::make_shared<UIScrollView>(root->bounds());
    grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    grid->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
    grid->setContentOffset({0, -top});
    // Rows round up: 9 photos make 3 rows.
    std::size_t rows = (photos.size() + kPickerColumns - 1) / kPickerColumns;
    grid->setContentSize({width, CGFloat(rows) * (side + kPickerGap)});
    root->addSubview(grid);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        auto image = UIImage::imageWithContentsOfFile(photos[i].path);
        // A file that fails to load leaves its cell position empty, since positions come from i.
        if (!image) continue;
        // Column i % 4, row i / 4: for example, i = 5 sits in column 1, row 1.
        CGRect frame = CGRectMake(CGFloat(i % kPickerColumns) * (side + kPickerGap), CGFloat(i / kPickerColumns) * (side + kPickerGap), side, side);
        auto cell = std::make_shared<UIButton>(frame);
        auto thumbnail = std::make_shared<UIImageView>(cell->bounds());
        thumbnail->setImage(image);
        thumbnail->setContentMode(UIViewContentMode::ScaleAspectFill);
        thumbnail->setClipsToBounds(true);
        // A non-interactive thumbnail lets touches reach the cell button.
        thumbnail->setUserInteractionEnabled(false);
        cell->addSubview(thumbnail);
        cell->setAccessibilityLabel(std::filesystem::path(photos[i].path).filename().string());
        std::string url = photos[i].referenceURL;
        cell->addTarget(nullptr, [picker, image, url](UIControl&) {
            if (auto p = picker.lock()) p->pick(image, url);
        }, UIControlEventTouchUpInside);
        grid->addSubview(cell);
    }
}

void CameraBoard::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    CGRect b = root->bounds();
    // The preview fills everything above the 72-point bottom bar.
    preview_ = std::make_shared<UIImageView>(CGRectMake(0, 0, b.size.width, b.size.height - kBarHeight));
    preview_->setContentMode(UIViewContentMode::ScaleAspectFit);
    preview_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(preview_);
    auto picker = picker_;
    auto preview = std::weak_ptr<UIView>(preview_);
    // The shutter is centred across and sits 6 points into the bar.
    auto shutter = std::make_shared<UIButton>(CGRectMake((b.size.width - 60) / 2, b.size.height - kBarHeight + 6, 60, 60));
    shutter->setBackgroundColor(UIColor::whiteColor());
    shutter->layer()->setCornerRadius(30);
    shutter->layer()->setBorderWidth(4);
    shutter->layer()->setBorderColor(UIColor::grayColor());
    shutter->setAccessibilityLabel("拍照");
    shutter->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleLeftMargin |
                                 UIViewAutoresizingFlexibleRightMargin);
    shutter->addTarget(nullptr, [picker](UIControl&) {
        if (auto p = picker.lock()) {
            // If the source gives no frame, the tap does nothing.
            if (auto frame = PhotoLibrary::cameraFrame()) p->pick(frame, "");
        }
    }, UIControlEventTouchUpInside);
    root->addSubview(shutter);
    auto cancel = textButton("取消", [picker](UIControl&) {
        if (auto p = picker.lock()) p->cancel();
    });
    cancel->setFrame(CGRectMake(10, b.size.height - kBarHeight + 16, 60, 40));
    cancel->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    root->addSubview(cancel);
}

void PhotoGridBoard::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
}

// The frame is fetched again on each appearance. Before viewDidLoad, preview_ is null and the cast
// skips it.
void CameraBoard::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    // The viewfinder shows the source's frame as the camera comes up.
    if (auto view = std::dynamic_pointer_cast<UIImageView>(preview_)) view->setImage(PhotoLibrary::cameraFrame());
}

PhotoReviewBoard::PhotoReviewBoard(std::weak_ptr<UIImagePickerController> picker, std::shared_ptr<UIImage> image,
                                   std::string referenceURL, bool fromCamera, bool cropping)
    : picker_(std::move(picker)), image_(std::move(image)), referenceURL_(std::move(referenceURL)),
      fromCamera_(fromCamera), cropping_(cropping) {}

void PhotoReviewBoard::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
}

void PhotoReviewBoard::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    CGRect b = root->bounds();
    auto image = std::make_shared<UIImageView>(CGRectMake(0, 0, b.size.width, b.size.height - kBarHeight));
    image->setImage(image_);
    image->setContentMode(UIViewContentMode::ScaleAspectFit);
    root->addSubview(image);
    // The image view's frame is the area the picture is fitted into.
    if (cropping_) addCropBox(image->frame());
    auto picker = picker_;
    // Buttons hold the board weakly, so the board and its controls form no cycle.
    auto self = std::weak_ptr<PhotoReviewBoard>(sharedAs<PhotoReviewBoard>());
    auto back = textButton(fromCamera_ ? "重拍" : "取消", [self](UIControl&) {
        if (auto board = self.lock())
            if (auto nav = board->navigationController()) nav->popViewControllerAnimated(false);
    });
    back->setFrame(CGRectMake(10, b.size.height - kBarHeight + 16, 80, 40));
    root->addSubview(back);
    auto photo = image_;
    std::string url = referenceURL_;
    auto choose = textButton(fromCamera_ ? "使用照片" : "选取", [picker, photo, url, self](UIControl&) {
        auto board = self.lock();
        auto p = picker.lock();
        if (!board || !p) return;
        // cropRect_ is read at tap time, so the latest drag counts.
        if (board->cropping_) p->finish(photo, url, board->cropRect_);
        else p->finish(photo, url);
    });
    choose->setFrame(CGRectMake(b.size.width - 110, b.size.height - kBarHeight + 16, 100, 40));
    root->addSubview(choose);
}

void PhotoReviewBoard::addCropBox(CGRect area) {
    CGSize size = image_->size();
    // The largest centred square: for example, 400x300 gives side 300 at origin (50, 0).
    CGFloat side = std::min(size.width, size.height);
    cropRect_ = CGRectMake(std::round((size.width - side) / 2), std::round((size.height - side) / 2), side, side);
    // The fit matches ScaleAspectFit. For example, a 400x300 picture in a 320x496 area gives scale
    // min(0.8, 1.65) = 0.8, shown as 320x240 starting 128 points down. A zero-size picture gives
    // 0, which makes the pan handler ignore drags.
    shownScale_ = size.width > 0 && size.height > 0 ? std::min(area.size.width / size.width, area.size.height / size.height) : 0;
    shownArea_ = CGRectMake(area.minX() + (area.size.width - size.width * shownScale_) / 2,
                            area.minY() + (area.size.height - size.height * shownScale_) / 2, size.width * shownScale_,
                            size.height * shownScale_);
    cropBox_ = std::make_shared<UIView>();
    cropBox_->setBackgroundColor(nullptr);
    cropBox_->setOpaque(false);
    cropBox_->layer()->setBorderWidth(1);
    cropBox_->layer()->setBorderColor(UIColor::whiteColor());
    cropBox_->setUserInteractionEnabled(false);
    cropBox_->setAccessibilityIdentifier("PhotoCropBox");
    // The box is added to the root view above the picture and takes no touches, so the pan on the
    // root view gets them.
    view()->addSubview(cropBox_);
    placeCropBox();

    // Dragging anywhere on the picture moves the square along the picture's long side, a
    // whole picture point at a time, never past its edges.
    auto self = std::weak_ptr<PhotoReviewBoard>(sharedAs<PhotoReviewBoard>());
    // Shared by every call of the handler: it holds the crop origin from Began so each change
    // applies the total translation.
    auto start = std::make_shared<CGPoint>();
    auto pan = std::make_shared<UIPanGestureRecognizer>([self, start](UIGestureRecognizer& recognizer) {
        auto board = self.lock();
        if (!board || board->shownScale_ <= 0) return;
        auto& drag = static_cast<UIPanGestureRecognizer&>(recognizer);
        if (drag.state() == UIGestureRecognizerState::Began) *start = board->cropRect_.origin;
        if (drag.state() != UIGestureRecognizerState::Began && drag.state() != UIGestureRecognizerState::Changed) return;
        CGPoint moved = drag.translationInView(board->view().get());
        CGSize size = board->image_->size();
        CGRect& crop = board->cropRect_;
        // The view-point drag is divided by the scale into picture points, rounded, and clamped so
        // the square stays inside. The square spans the short side, so that axis can only be 0.
        crop.origin.x = std::clamp(std::round(start->x + moved.x / board->shownScale_), 0.0, size.width - crop.size.width);
        crop.origin.y = std::clamp(std::round(start->y + moved.y / board->shownScale_), 0.0, size.height - crop.size.height);
        board->placeCropBox();
    });
    view()->addGestureRecognizer(pan);
}

void PhotoReviewBoard::placeCropBox() {
    if (!cropBox_) return;
    // For example, origin (50, 0) at scale 0.8 with the shown area at (0, 128) gives a box at (40,
    // 128) of size 240x240.
    cropBox_->setFrame(CGRectMake(shownArea_.minX() + cropRect_.minX() * shownScale_,
                                  shownArea_.minY() + cropRect_.minY() * shownScale_, cropRect_.size.width * shownScale_,
                                  cropRect_.size.height * shownScale_));
}
