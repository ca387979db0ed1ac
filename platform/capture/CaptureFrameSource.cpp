/*
 * Chooses where camera frames come from and supplies the picture-file source. makeDefault tries a
 * test factory, then a picture path from the environment, then a V4L2 device. cutToScreen crops
 * any source's image to the screen's proportions around its middle.
 */
#include "capture/CaptureFrameSource.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "uikit/UIScreen.h"
#include "uikit/graphics/UIImage.h"

namespace {

// An empty factory means no test source; makeDefault tests it by its bool value.
CaptureFrameSource::Factory& testFactory() {
    static CaptureFrameSource::Factory factory;
    return factory;
}

bool isPicture(const std::filesystem::path& path) {
    auto ext = path.extension().string();
    // Compared in lower case so .PNG and .Jpeg count too; the unsigned char keeps tolower defined
    // for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

class PictureFrameSource : public CaptureFrameSource {
public:
    explicit PictureFrameSource(std::vector<std::string> files) : files_(std::move(files)) {}

    std::shared_ptr<UIImage> nextFrame() override {
        if (files_.empty()) return nullptr;
        constexpr int kFramesPerPicture = 10;
        // Each file is shown for ten frames, wrapping round: with three files, frames 0 to 9 and
        // 30 to 39 show the first.
        auto& file = files_[std::size_t(frame_++ / kFramesPerPicture) % files_.size()];
        // Reloads only when the file changes, so one image object serves its ten frames; a failed
        // load stays nullptr for all of them.
        if (file != loadedFile_) {
            loadedFile_ = file;
            loaded_ = cutToScreen(UIImage::imageWithContentsOfFile(file));
        }
        return loaded_;
    }
    bool hasTorch() const override { return true; }

private:
    std::vector<std::string> files_;
    long frame_ = 0;
    std::string loadedFile_;
    std::shared_ptr<UIImage> loaded_;
};

}  // namespace

void CaptureFrameSource::setTestSource(Factory factory) { testFactory() = std::move(factory); }

std::unique_ptr<CaptureFrameSource> CaptureFrameSource::makeDefault() {
    if (testFactory()) return testFactory()();
    // When the variable is set but names nothing usable, makeDefault returns nullptr rather than
    // falling back to a V4L2 device.
    if (const char* pictures = std::getenv("VELMORA_CAMERA_IMAGE"); pictures && *pictures)
        return makePictureFrameSource(pictures);
    const char* device = std::getenv("VELMORA_CAMERA_DEVICE");
    return makeV4L2FrameSource(device && *device ? device : "/dev/video0");
}

std::shared_ptr<UIImage> CaptureFrameSource::cutToScreen(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGSize size = image->size();
    if (screen.width <= 0 || screen.height <= 0 || size.width <= 0 || size.height <= 0) return image;
    double aspect = screen.width / screen.height;
    // Example: a 1280x720 image on a 1080x2340 screen gives aspect about 0.4615, so the cut is
    // about 332 wide, starting near x 474, at full height.
    CGRect cut = size.width / size.height > aspect
                     ? CGRectMake((size.width - size.height * aspect) / 2, 0, size.height * aspect, size.height)
                     : CGRectMake(0, (size.height - size.width / aspect) / 2, size.width, size.width / aspect);
    auto cutImage = image->imageByCroppingToRect(cut);
    return cutImage ? cutImage : image;
}

std::unique_ptr<CaptureFrameSource> makePictureFrameSource(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    // Filesystem errors go into error instead of throwing; a failing step ends the listing with
    // the files found so far.
    if (fs::is_directory(path, error)) {
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error) && isPicture(it->path())) files.push_back(it->path().string());
        // Sorted, so the folder's pictures are shown in name order rather than directory order.
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path, error)) {
        files.push_back(path);
    }
    if (files.empty()) return nullptr;
    return std::make_unique<PictureFrameSource>(std::move(files));
}
