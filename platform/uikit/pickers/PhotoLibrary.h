#pragma once
// Where the image picker finds pictures: the photo library is a folder of the data
// root (PNG and JPEG files, by name), and the camera's frames come from a configured
// image source. Without a source there is no camera.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIImage;

class PhotoLibrary {
public:
    struct Photo {
        std::string path;
        std::string referenceURL;  // the asset address a picker hands over
    };

    // <home>/Media/DCIM unless set.
    static std::string folder();
    static void setFolder(std::string folder);
    // The pictures in the folder, by file name; none when the folder is missing.
    static std::vector<Photo> photos();

    struct Album {
        std::string name;
        std::vector<Photo> photos;  // by file name
    };
    // "相机胶卷" (the folder's own pictures) first, then one album per subfolder, by name;
    // albums without pictures too.
    static std::vector<Album> albums();

    using FrameSource = std::function<std::shared_ptr<UIImage>()>;
    // The camera's current frame; unset, the picture file named by VELMORA_CAMERA_IMAGE,
    // if any.
    static void setCameraSource(FrameSource source);
    static bool hasCamera();
    static std::shared_ptr<UIImage> cameraFrame();
};

VELMORA_PLATFORM_EXPORT_END
