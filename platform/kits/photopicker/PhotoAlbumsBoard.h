#pragma once
// The picker's first screen: one row per album with its first photo, name and count.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UIViewController.h"

class PhotoPickerController;

class PhotoAlbumsBoard : public UIViewController {
public:
    explicit PhotoAlbumsBoard(std::weak_ptr<PhotoPickerController> picker) : picker_(std::move(picker)) {}
    std::string className() const override { return "PhotoAlbumsBoard"; }
    void viewDidLoad() override;

private:
    std::weak_ptr<PhotoPickerController> picker_;
};

VELMORA_PLATFORM_EXPORT_END
