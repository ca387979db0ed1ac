#pragma once
// The multi-photo picker, presented modally: the library's albums (empty ones hidden
// unless asked for), then an album's photos in a grid where taps choose and unchoose up
// to a maximum; each chosen photo shows its place in the choice. "完成" dismisses the
// picker and hands the delegate the chosen photos in the order they were chosen;
// "取消" dismisses it and tells the delegate nothing was chosen.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <memory>
#include <vector>

#include "kits/photopicker/PhotoAsset.h"
#include "uikit/UINavigationController.h"

class PhotoPickerController;

class PhotoPickerControllerDelegate {
public:
    virtual ~PhotoPickerControllerDelegate() = default;
    virtual void photoPickerDidFinishPickingAssets(PhotoPickerController& picker,
                                                   const std::vector<std::shared_ptr<PhotoAsset>>& assets) = 0;
    virtual void photoPickerDidCancel(PhotoPickerController&) {}
};

class PhotoPickerController : public UINavigationController {
public:
    PhotoPickerController();
    std::string className() const override { return "PhotoPickerController"; }

    std::size_t maximumNumberOfSelection() const { return maximum_; }
    void setMaximumNumberOfSelection(std::size_t maximum) { maximum_ = maximum > 0 ? maximum : 1; }
    bool showEmptyGroups() const { return showEmptyGroups_; }
    void setShowEmptyGroups(bool show) { showEmptyGroups_ = show; }
    std::shared_ptr<PhotoPickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PhotoPickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewWillAppear(bool animated) override;

    // The choice so far, in order; the steps of the screens, also for scripted runs.
    const std::vector<std::shared_ptr<PhotoAsset>>& selectedAssets() const { return selected_; }
    bool isSelected(const std::string& path) const;
    // Chooses the photo, or unchooses a chosen one; false when the maximum is reached.
    bool toggle(const std::shared_ptr<PhotoAsset>& asset);
    void finish();
    void cancel();

private:
    std::size_t maximum_ = 9;
    bool showEmptyGroups_ = false;
    bool shown_ = false;
    std::weak_ptr<PhotoPickerControllerDelegate> delegate_;
    std::vector<std::shared_ptr<PhotoAsset>> selected_;
};

VELMORA_PLATFORM_EXPORT_END
