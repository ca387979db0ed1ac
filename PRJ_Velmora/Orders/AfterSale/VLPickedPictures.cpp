/*
 * Picture helpers for the forms. presentPhotoPicker opens the picker with a limit and a delegate.
 * VLPictureSlots turns an index into a grid frame. showPickedPictures rebuilds the thumbnails and
 * the shared picture list from the picker's assets. The list, the shown views and the add button
 * come in as shared pointers, so the form keeps them between picks and the next pick can remove
 * what this one added.
 */
#include "Orders/AfterSale/VLPickedPictures.h"

#include "Orders/Common/VLOrderStyle.h"
#include "foundation/RunLoop.h"
#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"

void presentPhotoPicker(UIViewController& board, std::size_t maximum,
                        std::weak_ptr<PhotoPickerControllerDelegate> delegate) {
    auto picker = std::make_shared<PhotoPickerController>();
    picker->setMaximumNumberOfSelection(maximum);
    picker->setShowEmptyGroups(false);
    picker->setDelegate(std::move(delegate));
    board.presentViewController(picker, true);
}

CGRect VLPictureSlots::slot(std::size_t k) const {
    // The column is k % columns and the row is k / columns. With 4 columns, slot 5 lies in column
    // 1 of row 1, one step right of and one step below the origin.
    return CGRectMake(origin.x + step * CGFloat(k % columns), origin.y + step * CGFloat(k / columns), side, side);
}

void showPickedPictures(const std::shared_ptr<UIView>& form, const std::vector<std::shared_ptr<PhotoAsset>>& assets,
                        const VLPictureSlots& slots, const std::shared_ptr<VLPictureList>& pictures,
                        const std::shared_ptr<std::vector<std::shared_ptr<UIView>>>& shown,
                        const std::shared_ptr<UIButton>& addButton, std::function<void()> done) {
    std::weak_ptr<UIView> weakForm = form;
    // The list, the views and the button are captured as shared pointers. Only the form is held
    // weakly, and if the form is gone by then, nothing runs.
    RunLoop::main().dispatchAsync([weakForm, assets, slots, pictures, shown, addButton, done] {
        auto form = weakForm.lock();
        if (!form) return;
        // Views from the previous pick are taken down and the list is emptied before the new
        // pictures go in.
        for (auto& view : *shown) view->removeFromSuperview();
        shown->clear();
        pictures->clear();
        for (std::size_t k = 0; k < assets.size(); ++k) {
            auto image = assets[k]->fullScreenImage();
            if (!image) continue;  // a photo that can no longer be read is left out
            pictures->push_back(image);
            // The slot follows the list length, not k, so an unreadable asset leaves no gap. With
            // three assets and the second unreadable, the thumbnails go to slots 0 and 1.
            auto frame = std::make_shared<UIControl>(slots.slot(pictures->size() - 1));
            frame->layer()->setBorderWidth(0.5);
            frame->layer()->setBorderColor(orderstyle::hairlineGrey());
            auto picture = std::make_shared<UIImageView>(frame->bounds());
            picture->setImage(image);
            picture->setContentMode(UIViewContentMode::ScaleAspectFill);
            picture->setClipsToBounds(true);
            frame->addSubview(picture);
            form->addSubview(frame);
            shown->push_back(frame);
        }
        // The button goes to the first free slot, for example slot 2 after two pictures. With no
        // pictures it goes back to slot 0.
        if (addButton) addButton->setFrame(slots.slot(pictures->size()));
        // done runs even when none of the pictures could be read.
        if (done) done();
    });
}
