#pragma once
// What the after-sale and review forms share about picked photos: the picture list the
// form and its board hold together, the picker presented for at most N photos, and the
// thumbnails laid out slot after slot with the add-picture button after the last one.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/CGGeometry.h"

class PhotoAsset;
class PhotoPickerControllerDelegate;
class UIButton;
class UIImage;
class UIView;
class UIViewController;

using VLPictureList = std::vector<std::shared_ptr<UIImage>>;

// Presents the multi-photo picker from the board: photos only, empty albums hidden.
void presentPhotoPicker(UIViewController& board, std::size_t maximum,
                        std::weak_ptr<PhotoPickerControllerDelegate> delegate);

// Where slot k of a grid lies: columns across from the origin, one step apart.
struct VLPictureSlots {
    CGPoint origin;
    CGFloat side;
    CGFloat step;
    std::size_t columns;
    CGRect slot(std::size_t k) const;
};

// Replaces the shown thumbnails (and the list) with the picked photos, in pick order,
// and moves the add button to the slot after the last. Runs a turn later on the main
// queue, as the picker's dismissal finishes first; `done` is called there too.
void showPickedPictures(const std::shared_ptr<UIView>& form, const std::vector<std::shared_ptr<PhotoAsset>>& assets,
                        const VLPictureSlots& slots, const std::shared_ptr<VLPictureList>& pictures,
                        const std::shared_ptr<std::vector<std::shared_ptr<UIView>>>& shown,
                        const std::shared_ptr<UIButton>& addButton, std::function<void()> done);
