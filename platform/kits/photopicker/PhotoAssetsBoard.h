#pragma once
// The photos of one album in a grid of four columns. A tap chooses or unchooses a photo;
// a chosen one shows its place in the choice. "完成" ends the pick.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "uikit/UIViewController.h"
#include "uikit/pickers/PhotoLibrary.h"

class PhotoPickerController;
class UILabel;

class PhotoAssetsBoard : public UIViewController {
public:
    PhotoAssetsBoard(std::weak_ptr<PhotoPickerController> picker, PhotoLibrary::Album album)
        : picker_(std::move(picker)), album_(std::move(album)) {}
    std::string className() const override { return "PhotoAssetsBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void tapped(std::size_t index);
    void showChoice();

    std::weak_ptr<PhotoPickerController> picker_;
    PhotoLibrary::Album album_;
    std::vector<std::shared_ptr<UILabel>> badges_;  // one per photo, showing its place in the choice
};

VELMORA_PLATFORM_EXPORT_END
