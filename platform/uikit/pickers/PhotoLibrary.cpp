/*
 * Lists pictures from a folder setting and supplies camera frames, both kept in function-local
 * statics that every call shares. photos and albums rescan the folder on each call. They keep
 * regular .png, .jpg and .jpeg files in any letter case, sorted by full path, each with an
 * asset-style reference URL. The camera uses a set FrameSource first, and otherwise loads the file
 * named by the VELMORA_CAMERA_IMAGE environment variable.
 */
#include "uikit/pickers/PhotoLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/Sandbox.h"
#include "uikit/graphics/UIImage.h"

namespace {
std::string& folderSetting() {
    static std::string folder;
    return folder;
}
PhotoLibrary::FrameSource& cameraSetting() {
    static PhotoLibrary::FrameSource source;
    return source;
}
std::string lowercaseName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

std::string PhotoLibrary::folder() {
    // An empty setting means the default under the home directory, so setFolder("") restores it.
    return folderSetting().empty() ? Sandbox::homeDirectory() + "/Media/DCIM" : folderSetting();
}

void PhotoLibrary::setFolder(std::string folder) { folderSetting() = std::move(folder); }

namespace {
std::vector<PhotoLibrary::Photo> photosIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<PhotoLibrary::Photo> result;
    std::error_code error;
    // The error_code overloads end the loop on a missing or unreadable folder, giving an empty
    // list instead of throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string ext = lowercaseName(it->path().extension().string());
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        // For example, Beach.jpeg gives asset.JPEG?id=Beach&ext=JPEG.
        std::string upper = ext.substr(1);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        result.push_back({it->path().string(),
                          "assets-library://asset/asset." + upper + "?id=" + it->path().stem().string() + "&ext=" + upper});
    }
    std::sort(result.begin(), result.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return result;
}
}  // namespace

std::vector<PhotoLibrary::Photo> PhotoLibrary::photos() { return photosIn(folder()); }

std::vector<PhotoLibrary::Album> PhotoLibrary::albums() {
    namespace fs = std::filesystem;
    // The first album is always present, even when empty. Subfolders are read one level deep, each
    // for its own pictures only.
    std::vector<Album> result{{"相机胶卷", photos()}};
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error)) folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    for (const auto& sub : folders) result.push_back({sub.filename().string(), photosIn(sub.string())});
    return result;
}

void PhotoLibrary::setCameraSource(FrameSource source) { cameraSetting() = std::move(source); }

bool PhotoLibrary::hasCamera() {
    // A set source wins over the variable, and a variable that is empty counts as unset.
    if (cameraSetting()) return true;
    const char* file = std::getenv("VELMORA_CAMERA_IMAGE");
    return file && *file;
}

std::shared_ptr<UIImage> PhotoLibrary::cameraFrame() {
    if (cameraSetting()) return cameraSetting()();
    const char* file = std::getenv("VELMORA_CAMERA_IMAGE");
    return file && *file ? UIImage::imageWithContentsOfFile(file) : nullptr;
}
