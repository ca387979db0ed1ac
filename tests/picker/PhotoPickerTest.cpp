// Choosing several photos as a user does: the album list, the grids of two albums, the
// choice numbered in order and bounded, and what the delegate receives.

#include "PickerTestSupport.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <vector>

#include "../support/PictureBombs.h"
#include "foundation/Log.h"
#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UIScreen.h"
#include "uikit/pickers/PhotoLibrary.h"

namespace {

// Encodes a halvesPicture of the given size as PNG and writes its bytes to path; the stream is a
// temporary, so the file is closed and complete at the end of this statement, before anything
// reads the folder.
void writeAlbumPicture(const std::string& path, CGSize size) {
    Bytes png = UIImagePNGRepresentation(halvesPicture(size));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

// Keeps each finished selection as one entry in picks, in the order the delegate is called, and
// counts cancels, so a test can check that each presentation ended in exactly one of the two.
struct Recorder : PhotoPickerControllerDelegate {
    std::vector<std::vector<std::shared_ptr<PhotoAsset>>> picks;
    int cancels = 0;
    void photoPickerDidFinishPickingAssets(PhotoPickerController&,
                                           const std::vector<std::shared_ptr<PhotoAsset>>& assets) override {
        picks.push_back(assets);
    }
    void photoPickerDidCancel(PhotoPickerController&) override { ++cancels; }
};

}  // namespace

class PhotoPickerTest : public PickerScreenTest {
protected:
    // Builds the library under the host's data folder: three pictures at its top level, one in the
    // 微信 album and an empty 空相册 folder, then points PhotoLibrary at it. The 60x40 pictures are
    // small enough to come back whole as full-screen images, while the 2000x1000 one is scaled
    // down.
    PhotoPickerTest() {
        folder = host.dataFolder() + "/library";
        std::filesystem::create_directories(folder + "/微信");
        std::filesystem::create_directories(folder + "/空相册");
        writeAlbumPicture(folder + "/IMG_0001.png", {60, 40});
        writeAlbumPicture(folder + "/IMG_0002.png", {60, 40});
        writeAlbumPicture(folder + "/IMG_0003.png", {2000, 1000});
        writeAlbumPicture(folder + "/微信/WX_0001.png", {40, 60});
        PhotoLibrary::setFolder(folder);
    }

    // Sets the limit, empty-album visibility and delegate before presenting, then advances the
    // host one second so the animated presentation has finished before any view is looked up.
    std::shared_ptr<PhotoPickerController> present(std::size_t maximum, bool showEmpty = false) {
        auto picker = std::make_shared<PhotoPickerController>();
        picker->setMaximumNumberOfSelection(maximum);
        picker->setShowEmptyGroups(showEmpty);
        picker->setDelegate(recorder);
        board->presentViewController(picker, true);
        host.advance(1);
        return picker;
    }
    // ASSERT_TRUE inside a void helper returns only from the helper, so after a failed tap the
    // calling test goes on; the message names the label that was not found.
    void tap(const std::string& label) {
        auto result = driver.tapAccessibilityLabel(label);
        ASSERT_TRUE(result) << label << ": " << result.message;
        host.advance(1);
    }
    void tapText(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(1);
    }
    // The back button, to the album list.
    void back(const std::shared_ptr<PhotoPickerController>& picker) {
        auto result = driver.tap(picker->navigationBar()->backButton());
        ASSERT_TRUE(result) << result.message;
        host.advance(1);
    }
    // Reduces each asset to its file name, keeping order, so expectations do not depend on where
    // the data folder lies.
    static std::vector<std::string> names(const std::vector<std::shared_ptr<PhotoAsset>>& assets) {
        std::vector<std::string> list;
        for (auto& asset : assets) list.push_back(std::filesystem::path(asset->path()).filename().string());
        return list;
    }

    std::string folder;
    // One recorder serves every presentation in a test, so cancels and picks add up across
    // repeated presents.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(PhotoPickerTest, AlbumsWithoutPhotosAreHiddenUnlessAskedFor) {
    // Each pass presents a fresh picker and cancels it; "(3)" matches the three pictures at the
    // library's top level, and only the empty album depends on showEmpty.
    for (bool showEmpty : {false, true}) {
        SCOPED_TRACE(showEmpty);
        auto picker = present(3, showEmpty);
        EXPECT_TRUE(shows("相机胶卷"));
        EXPECT_TRUE(shows("(3)"));
        EXPECT_TRUE(shows("微信"));
        EXPECT_EQ(shows("空相册"), showEmpty);
        tapText("取消");
        EXPECT_FALSE(board->presentedViewController());
    }
    // One cancel per pass and no pick at all.
    EXPECT_EQ(recorder->cancels, 2);
    EXPECT_TRUE(recorder->picks.empty());
}

// Choosing 0002 then 0001 and unchoosing 0002 leaves 0001 as number 1; 0003 becomes 2 and WX_0001,
// in another album, becomes 3, so the count carries across albums and a fourth choice is over the
// maximum of 3.
TEST_F(PhotoPickerTest, PhotosFromTwoAlbumsComeBackInTheOrderChosenAndNoMoreThanTheMost) {
    auto picker = present(3);
    tapText("相机胶卷");
    tap("IMG_0002.png");
    tap("IMG_0001.png");
    tap("IMG_0002.png");  // unchosen: the first one moves up
    tap("IMG_0003.png");
    EXPECT_TRUE(shows("1"));
    EXPECT_TRUE(shows("2"));
    shot("photo-picker-grid");
    back(picker);
    tapText("微信");
    tap("WX_0001.png");
    EXPECT_TRUE(shows("3"));
    back(picker);
    tapText("相机胶卷");
    tap("IMG_0002.png");  // a fourth is refused
    // The refusal comes as an alert that must be dismissed before the grid takes taps again; the
    // selection stays at three.
    ASSERT_TRUE(driver.answerAlert("我知道了"));
    host.advance(1);
    EXPECT_EQ(picker->selectedAssets().size(), 3u);
    tapText("完成");

    EXPECT_FALSE(board->presentedViewController());
    ASSERT_EQ(recorder->picks.size(), 1u);
    // The delegate gets the assets in the order they were chosen, not in file order.
    EXPECT_EQ(names(recorder->picks[0]), (std::vector<std::string>{"IMG_0001.png", "IMG_0003.png", "WX_0001.png"}));
    // A small photo comes back whole; a large one fitted to the screen, its shape kept.
    auto small = recorder->picks[0][0]->fullScreenImage();
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), CGSizeMake(60, 40));
    auto large = recorder->picks[0][1]->fullScreenImage();
    ASSERT_TRUE(large);
    // For a screen W points wide the 2:1 picture fits as W x W/2, so a 375-wide screen gives
    // 187.5; the tolerance of 1 allows that height to be rounded.
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    EXPECT_DOUBLE_EQ(large->size().width, screen.width);
    EXPECT_NEAR(large->size().height, screen.width / 2, 1);
    EXPECT_EQ(recorder->picks[0][1]->fullResolutionImage()->size(), CGSizeMake(2000, 1000));
}

TEST_F(PhotoPickerTest, APhotoOfTooManyPixelsStaysAGreySquareThatCannotBeChosen) {
    // A 12000 x 12000 PNG; the grid still gives it a visible cell, but tapping it adds nothing to
    // the selection.
    std::ofstream(folder + "/IMG_0004.png", std::ios::binary) << picture_bombs::png(12000, 12000);
    std::vector<std::string> lines;
    // The sink captures lines by reference, so it is cleared again before lines goes out of scope.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto picker = present(3);
    tapText("相机胶卷");
    auto bomb = driver.findByAccessibilityLabel("IMG_0004.png");
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(driver.isVisible(*bomb));
    // The tap's result is not checked; what matters is that the finished pick holds IMG_0001.png
    // alone.
    driver.tap(bomb);
    host.advance(1);
    tap("IMG_0001.png");
    tapText("完成");
    setLogSink({});
    ASSERT_EQ(recorder->picks.size(), 1u);
    EXPECT_EQ(names(recorder->picks[0]), (std::vector<std::string>{"IMG_0001.png"}));
    // Said once, though the album list's cover and the grid both read the file.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& line) { return line.find("IMG_0004.png") != std::string::npos &&
                                                    line.find("12000 x 12000 pixels") != std::string::npos; }),
              1);
}
