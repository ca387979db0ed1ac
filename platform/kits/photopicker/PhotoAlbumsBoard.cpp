/*
 * Builds the picker's album list when the view loads. The photo library's albums, filtered by the
 * picker's empty-group setting, become rows in a scroll view, and tapping a row pushes a grid
 * board for that album onto the navigation stack. The board and the picker are captured weakly, so
 * the rows keep neither of them alive.
 */
#include "kits/photopicker/PhotoAlbumsBoard.h"

#include "kits/photopicker/PhotoAssetsBoard.h"
#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/pickers/PickerListStart.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
constexpr CGFloat kAlbumRowHeight = 70;
}  // namespace

void PhotoAlbumsBoard::viewDidLoad() {
    auto picker = picker_;
    startPickerList(*this, "照片", [picker] {
        if (auto p = picker.lock()) p->cancel();
    });
    auto root = view();
    auto owner = picker.lock();
    // If the picker is already gone, this is false, so empty albums stay hidden.
    bool showEmpty = owner && owner->showEmptyGroups();
    std::vector<PhotoLibrary::Album> albums;
    for (auto& album : PhotoLibrary::albums())
        if (showEmpty || !album.photos.empty()) albums.push_back(std::move(album));

    CGFloat width = root->bounds().size.width;
    // When no album is left after filtering, only a label spanning the width is shown and no list
    // is built.
    if (albums.empty()) {
        root->addSubview(emptyLibraryLabel(width));
        return;
    }
    auto list = std::make_shared<UIScrollView>(root->bounds());
    list->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Rows stack at 70 points each, so three albums need a content height of 210.
    list->setContentSize({width, CGFloat(albums.size()) * kAlbumRowHeight});
    root->addSubview(list);
    auto self = std::weak_ptr<PhotoAlbumsBoard>(sharedAs<PhotoAlbumsBoard>());
    for (std::size_t i = 0; i < albums.size(); ++i) {
        auto row = std::make_shared<UIButton>(CGRectMake(0, CGFloat(i) * kAlbumRowHeight, width, kAlbumRowHeight));
        auto cover = std::make_shared<UIImageView>(CGRectMake(10, 5, 60, 60));
        cover->setContentMode(UIViewContentMode::ScaleAspectFill);
        cover->setClipsToBounds(true);
        // Every subview of a row ignores touches, so a tap reaches the row button underneath.
        cover->setUserInteractionEnabled(false);
        // An empty album has no first photo to load, so its cover is a grey square.
        if (!albums[i].photos.empty()) cover->setImage(UIImage::imageWithContentsOfFile(albums[i].photos[0].path));
        else cover->setBackgroundColor(UIColor::lightGrayColor());
        row->addSubview(cover);
        auto name = std::make_shared<UILabel>(CGRectMake(80, 15, width - 90, 20));
        name->setText(albums[i].name);
        name->setFont(UIFont::systemFontOfSize(16));
        name->setUserInteractionEnabled(false);
        row->addSubview(name);
        auto count = std::make_shared<UILabel>(CGRectMake(80, 38, width - 90, 18));
        count->setText("(" + std::to_string(albums[i].photos.size()) + ")");
        count->setFont(UIFont::systemFontOfSize(13));
        count->setTextColor(UIColor::grayColor());
        count->setUserInteractionEnabled(false);
        row->addSubview(count);
        auto line = std::make_shared<UIView>(CGRectMake(80, kAlbumRowHeight - 0.5, width - 80, 0.5));
        line->setBackgroundColor(UIColor::lightGrayColor());
        line->setUserInteractionEnabled(false);
        row->addSubview(line);
        row->setAccessibilityLabel(albums[i].name);
        // The tap handler gets its own copy of the album, so the pushed board keeps the photo list
        // after this loop's vector is gone.
        auto album = albums[i];
        row->addTarget(nullptr, [self, picker, album](UIControl&) {
            auto board = self.lock();
            // Nothing happens if the board has been released or is not inside a navigation
            // controller.
            if (!board || !board->navigationController()) return;
            board->navigationController()->pushViewController(std::make_shared<PhotoAssetsBoard>(picker, album), true);
        }, UIControlEventTouchUpInside);
        list->addSubview(row);
    }
}
