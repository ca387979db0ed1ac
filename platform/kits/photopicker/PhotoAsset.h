#pragma once
// One photo of the library as the multi-photo picker hands it over: its file and asset
// address, a small picture for the grid and the picture fitted to the screen.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/Value.h"

class UIImage;

class PhotoAsset : public NSObject {
public:
    PhotoAsset(std::string path, std::string referenceURL)
        : path_(std::move(path)), referenceURL_(std::move(referenceURL)) {}
    std::string className() const override { return "PhotoAsset"; }

    const std::string& path() const { return path_; }
    const std::string& referenceURL() const { return referenceURL_; }
    // The whole picture as stored; nothing when the file cannot be read.
    std::shared_ptr<UIImage> fullResolutionImage() const;
    // The picture scaled down, keeping its shape, to fit the screen at the screen's scale;
    // a smaller picture stays as it is.
    std::shared_ptr<UIImage> fullScreenImage() const;

private:
    std::string path_;
    std::string referenceURL_;
};

VELMORA_PLATFORM_EXPORT_END
