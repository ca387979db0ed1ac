// Picking a picture as a user does: the library grid from the library folder, the
// camera's shutter on the configured source, the crop step, and cancelling.

#include "InputTestSupport.h"

#include <filesystem>
#include <fstream>

#include "foundation/NSURL.h"
#include "foundation/Sandbox.h"
#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/pickers/UIImagePickerController.h"

namespace {

// Fills an opaque image of the given size with red at scale 1, so its pixel size equals its point
// size. It serves both as a library file and as a camera shot.
std::shared_ptr<UIImage> picture(CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRectMake(0, 0, size.width, size.height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Keeps the last info and counts cancels. Both callbacks dismiss the picker, which is why the
// tests expect no presented controller afterwards.
struct Picked : UIImagePickerControllerDelegate {
    Value info;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker, const Value& picked) override {
        info = picked;
        picker.dismissViewController(true);
    }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override {
        ++cancels;
        picker.dismissViewController(true);
    }
};

class ImagePickerTest : public InputTest {
public:
    void SetUp() override {
        InputTest::SetUp();
        // Adding the test's name gives each test its own photo folder under the sandbox temporary
        // directory.
        folder = Sandbox::temporaryDirectory() + "photos-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        // Two 40×30 PNGs and a text file. The first library test expects photos() to return 2, so
        // the text file is not listed.
        for (auto name : {"IMG_0001.png", "IMG_0002.png"}) {
            Bytes png = UIImagePNGRepresentation(picture({40, 30}));
            std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        }
        std::ofstream(folder + "/notes.txt") << "not a picture";
        PhotoLibrary::setFolder(folder);
        // Clearing the camera source in both SetUp and TearDown stops a source set in one test
        // from making the camera available in the next.
        PhotoLibrary::setCameraSource({});
        board = std::make_shared<UIViewController>();
        window->setRootViewController(board);
        picker = std::make_shared<UIImagePickerController>();
        picker->setDelegate(delegate);
    }
    void TearDown() override {
        PhotoLibrary::setCameraSource({});
        InputTest::TearDown();
    }
    void present() {
        board->presentViewController(picker, true);
        advance(1);
    }
    // Depth-first search, from the main window only, for the first shown view with the label. A
    // hidden view is not returned, but its subviews are still searched.
    std::shared_ptr<UIView> cellLabelled(const std::string& label) {
        std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIView>&)> find = [&](const std::shared_ptr<UIView>& v) -> std::shared_ptr<UIView> {
            if (v->accessibilityLabel() == label && !v->isHidden()) return v;
            for (auto& s : v->subviews())
                if (auto f = find(s)) return f;
            return nullptr;
        };
        return find(window);
    }

    std::string folder;
    std::shared_ptr<UIViewController> board;
    std::shared_ptr<UIImagePickerController> picker;
    std::shared_ptr<Picked> delegate = std::make_shared<Picked>();
};

TEST_F(ImagePickerTest, ALibraryPictureComesWithItsAddressAndWithoutEditingAsItIs) {
    EXPECT_EQ(PhotoLibrary::photos().size(), 2u);
    present();
    ASSERT_NE(cellLabelled("IMG_0001.png"), nullptr);
    tap(cellLabelled("IMG_0002.png"));
    advance(1);
    ASSERT_TRUE(delegate->info.isDictionary());
    auto original = delegate->info[UIImagePickerControllerOriginalImage].objectAs<UIImage>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->size(), CGSizeMake(40, 30));
    EXPECT_FALSE(delegate->info.contains(UIImagePickerControllerEditedImage));
    // The address is built from the file's stem and its uppercased extension: IMG_0002.png becomes
    // id=IMG_0002&ext=PNG.
    EXPECT_EQ(delegate->info[UIImagePickerControllerReferenceURL].objectAs<NSURL>()->absoluteString(),
              "assets-library://asset/asset.PNG?id=IMG_0002&ext=PNG");
    EXPECT_EQ(board->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, WithEditingTheChosenPictureIsCutToItsMiddleSquare) {
    picker->setAllowsEditing(true);
    present();
    tap(cellLabelled("IMG_0001.png"));
    // With editing on, tapping a cell opens the crop step rather than finishing, so no info has
    // arrived yet.
    EXPECT_FALSE(delegate->info.isDictionary());  // the crop step comes first
    tapButton("选取");
    advance(1);
    // The middle square of a 40×30 picture has side 30, the shorter edge. Its x offset is (40 −
    // 30) / 2 = 5, and y stays 0.
    EXPECT_EQ(CGRectFromValue(delegate->info[UIImagePickerControllerCropRect]), CGRectMake(5, 0, 30, 30));
    EXPECT_EQ(delegate->info[UIImagePickerControllerEditedImage].objectAs<UIImage>()->size(), CGSizeMake(30, 30));
}

TEST_F(ImagePickerTest, TheCameraNeedsASourceAndItsPhotoHasNoAddress) {
    // With no camera source set, the camera is unavailable, and asking for it leaves the source
    // type on the photo library.
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    picker->setSourceType(UIImagePickerControllerSourceType::Camera);
    EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);

    PhotoLibrary::setCameraSource([] { return picture({64, 48}); });
    ASSERT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    // A delegate of the older kind gets the image and the rest of the info.
    struct Older : UIImagePickerControllerDelegate {
        std::shared_ptr<UIImage> image;
        Value editingInfo;
        void imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker, const std::shared_ptr<UIImage>& picked,
                                                        const Value& info) override {
            image = picked;
            editingInfo = info;
            picker.dismissViewController(false);
        }
    };
    auto older = std::make_shared<Older>();
    picker->setDelegate(older);
    picker->setAllowsEditing(true);
    picker->setSourceType(UIImagePickerControllerSourceType::Camera);
    present();
    tap(cellLabelled("拍照"));
    tapButton("使用照片");
    ASSERT_NE(older->image, nullptr);
    // The 64×48 shot is cropped to its 48×48 middle; the crop's x offset is (64 − 48) / 2 = 8.
    EXPECT_EQ(older->image->size(), CGSizeMake(48, 48));
    EXPECT_EQ(CGRectFromValue(older->editingInfo[UIImagePickerControllerCropRect]), CGRectMake(8, 0, 48, 48));
    // Unlike a library picture, a camera shot carries no reference URL.
    EXPECT_FALSE(older->editingInfo.contains(UIImagePickerControllerReferenceURL));
}

TEST_F(ImagePickerTest, CancelTellsTheDelegateOrElseDismissesThePicker) {
    present();
    tapButton("取消");
    advance(1);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(board->presentedViewController(), nullptr);

    // Silent implements no callbacks, so the dismissal checked below must come from the picker
    // itself.
    struct Silent : UIImagePickerControllerDelegate {};
    auto silent = std::make_shared<Silent>();
    picker->setDelegate(silent);
    present();
    tapButton("取消");
    advance(1);
    EXPECT_EQ(board->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, AnEmptyOrMissingLibrarySaysSo) {
    // Points the library at a folder that does not exist, so no cells are built.
    PhotoLibrary::setFolder(folder + "/missing");
    present();
    EXPECT_EQ(cellLabelled("IMG_0001.png"), nullptr);
    auto windows = UIWindow::allWindows();
    bool saysSo = false;
    // Searches the main window's tree for a label with the empty-library text.
    std::function<void(const std::shared_ptr<UIView>&)> look = [&](const std::shared_ptr<UIView>& v) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && label->text() == "无照片或视频") saysSo = true;
        for (auto& s : v->subviews()) look(s);
    };
    look(window);
    EXPECT_TRUE(saysSo);
}

}  // namespace
