// Asking the shared photo source for a picture as a user answers it: the source sheet
// (with a camera), the library folder's grid, the camera's shutter, the crop step, and
// what reaches the completion block.

#include "PickerTestSupport.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "QXControls/Utils/QXImagePicker/QXActionSheet.h"
#include "QXControls/Utils/QXImagePicker/QXImagePicker.h"
#include "foundation/NSURL.h"
#include "foundation/Sandbox.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/values/NSValue.h"

namespace {

// Writes a halves picture of this size as a PNG file, which the photo library then lists from its
// folder.
void writePicture(const std::string& path, CGSize size) {
    Bytes png = UIImagePNGRepresentation(halvesPicture(size));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

// One call of the completion block: the picture and its library address text.
struct Picked {
    std::shared_ptr<UIImage> image;
    std::string address;
};

}  // namespace

class ImagePickerTest : public PickerScreenTest {
protected:
    // Each test starts with one 60 × 40 picture in a fresh library folder, no camera, and a newly
    // made picker rather than the shared one, whose block records every call into picked.
    ImagePickerTest() {
        folder = host.dataFolder() + "/library";
        std::filesystem::create_directories(folder);
        writePicture(folder + "/IMG_0001.png", {60, 40});
        PhotoLibrary::setFolder(folder);
        PhotoLibrary::setCameraSource({});
        picker = QXImagePicker::make();
        picker->didFinishPickingWithBlock([this](const std::shared_ptr<UIImage>& image, const std::string& address) {
            picked.push_back({image, address});
        });
    }
    // The camera source is set on PhotoLibrary itself, not on this fixture, so it is cleared again
    // to keep one test's camera out of the next.
    ~ImagePickerTest() override { PhotoLibrary::setCameraSource({}); }

    // The camera hands back a 64 × 48 halves picture.
    void withCamera() { PhotoLibrary::setCameraSource([] { return halvesPicture({64, 48}); }); }
    std::shared_ptr<UIViewController> presented() const { return board->presentedViewController(); }
    // Lets slides and presentations finish.
    void settle() { host.advance(1); }

    // Red on the left, blue on the right of the cut, split where the picture's middle was.
    void expectHalves(const UIImage& image, CGSize size, int firstBlue) {
        // firstBlue is the first blue column of the image; the column before it must be red on the
        // last row, so a split in the wrong place fails.
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(pixelAt(image, 0, 0), kRed);
        EXPECT_EQ(pixelAt(image, firstBlue - 1, int(size.height) - 1), kRed);
        EXPECT_EQ(pixelAt(image, firstBlue, 0), kBlue);
        EXPECT_EQ(pixelAt(image, int(size.width) - 1, int(size.height) - 1), kBlue);
    }

    std::string folder;
    std::shared_ptr<QXImagePicker> picker;
    std::vector<Picked> picked;
};

TEST_F(ImagePickerTest, WithoutACameraTheLibraryOpensAtOnceAndTheCroppedPictureComesBack) {
    picker->showImagePickerFrom(board);
    settle();
    EXPECT_FALSE(shows("从相册选择"));  // no source sheet
    ASSERT_NE(std::dynamic_pointer_cast<UIImagePickerController>(presented()), nullptr);
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.png"));
    settle();
    shot("crop-step");
    EXPECT_TRUE(picked.empty());  // editing is allowed: the crop step comes first
    ASSERT_TRUE(driver.tapText("选取"));
    settle();
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_NE(picked[0].image, nullptr);
    // The centre square of 60 × 40 starts at column 10, so blue starts at 30 - 10 = 20.
    expectHalves(*picked[0].image, {40, 40}, 20);  // the middle square of 60 x 40
    // The address uses the file name's stem as id and its extension upper-cased.
    EXPECT_EQ(picked[0].address, "assets-library://asset/asset.PNG?id=IMG_0001&ext=PNG");
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(ImagePickerTest, WithACameraTheSheetOffersTheCameraAboveTheAlbum) {
    withCamera();
    picker->showImagePickerFrom(board);
    settle();
    shot("picker-source-sheet");
    EXPECT_EQ(presented(), nullptr);
    // With a camera the source sheet opens first and nothing is presented yet; its entries are
    // compared by their y in window coordinates.
    auto camera = driver.findByText("拍照"), album = driver.findByText("从相册选择"), cancel = driver.findByText("取消");
    ASSERT_TRUE(camera && album && cancel);
    auto y = [](const std::shared_ptr<UIView>& v) { return v->convertPointToView({0, 0}, nullptr).y; };
    EXPECT_LT(y(camera), y(album));
    EXPECT_LT(y(album), y(cancel));

    ASSERT_TRUE(driver.tap(camera));
    settle();
    EXPECT_FALSE(shows("从相册选择"));  // the sheet has gone
    auto platformPicker = std::dynamic_pointer_cast<UIImagePickerController>(presented());
    ASSERT_NE(platformPicker, nullptr);
    EXPECT_EQ(platformPicker->sourceType(), UIImagePickerControllerSourceType::Camera);
    ASSERT_TRUE(driver.tapAccessibilityLabel("拍照"));  // the shutter
    ASSERT_TRUE(driver.tapText("使用照片"));
    settle();
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_NE(picked[0].image, nullptr);
    // The camera's 64 × 48 picture is cut to its centre 48 × 48, starting at column 8, so blue
    // starts at 32 - 8 = 24.
    expectHalves(*picked[0].image, {48, 48}, 24);
    EXPECT_EQ(picked[0].address, "");  // a new photo has no library address
}

TEST_F(ImagePickerTest, TheSheetsAlbumEntryOpensTheLibraryAndCancelOpensNothing) {
    withCamera();
    picker->showImagePickerFrom(board);
    settle();
    ASSERT_TRUE(driver.tapText("取消"));
    settle();
    // The cancel button closes the sheet without presenting a platform picker.
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(shows("拍照"));

    picker->showImagePickerFrom(board);
    settle();
    ASSERT_TRUE(driver.tapText("从相册选择"));
    settle();
    auto platformPicker = std::dynamic_pointer_cast<UIImagePickerController>(presented());
    ASSERT_NE(platformPicker, nullptr);
    EXPECT_EQ(platformPicker->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
    EXPECT_NE(driver.findByAccessibilityLabel("IMG_0001.png"), nullptr);
    EXPECT_TRUE(picked.empty());
}

TEST_F(ImagePickerTest, EditingIsFixedWhenThePlatformPickerIsMade) {
    // Switched off before the first pick: no crop step, the whole picture.
    picker->setAllowsEditing(false);
    // Editing is off when the platform picker is first made, so the pick returns the whole 60 × 40
    // picture without a crop step.
    picker->showPhotoLibraryFrom(board);
    settle();
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.png"));
    settle();
    ASSERT_EQ(picked.size(), 1u);
    expectHalves(*picked[0].image, {60, 40}, 30);
    EXPECT_FALSE(picker->imagePicker()->allowsEditing());

    // Switched on after it: the platform picker stays as it was made.
    picker->setAllowsEditing(true);
    // The picker made earlier is reused, so no crop button appears and the picture again comes
    // back whole.
    picker->showPhotoLibraryFrom(board);
    settle();
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.png"));
    settle();
    EXPECT_FALSE(shows("选取"));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1].image->size(), CGSizeMake(60, 40));
}

TEST_F(ImagePickerTest, CancellingCallsNoBlockAndTheNextPickStillCallsIt) {
    // Cancelling closes the library without any call to the block; the picker must stay usable for
    // the next pick.
    picker->showPhotoLibraryFrom(board);
    settle();
    ASSERT_TRUE(driver.tapText("取消"));
    settle();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(picked.empty());

    picker->showPhotoLibraryFrom(board);
    settle();
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.png"));
    ASSERT_TRUE(driver.tapText("选取"));
    settle();
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(ImagePickerTest, NothingIsPresentedWithoutACameraOrWithoutABoard) {
    // With no camera nothing is presented, yet the board is still recorded as the target.
    picker->showCameraFrom(board);
    settle();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(picker->targetBoard(), board);

    picker->showPhotoLibraryFrom(nullptr);
    settle();
    EXPECT_EQ(presented(), nullptr);
    picker->showImagePickerFrom(nullptr);  // no camera: straight to the library, with nobody to present it
    settle();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(picked.empty());
}

TEST_F(ImagePickerTest, TheOlderCallCutsToTheCropRectangleOnlyWhenThePictureIsWider) {
    // Drives the delegate call directly. The expected sizes show the crop rectangle used only with
    // editing on, a rectangle present and that rectangle narrower than the picture; 60 wide, no
    // rectangle, editing off or a rectangle outside the picture all give the whole 60 × 40.
    auto platformPicker = picker->imagePicker();
    auto wide = halvesPicture({60, 40});
    struct Case {
        std::string name;
        bool allowsEditing;
        Value cropRect;
        CGSize result;
    };
    for (const Case& c : {Case{"cut", true, NSValue::valueWithCGRect(CGRectMake(10, 0, 40, 40)), {40, 40}},
                          Case{"not wider", true, NSValue::valueWithCGRect(CGRectMake(0, 0, 60, 40)), {60, 40}},
                          Case{"editing off", false, NSValue::valueWithCGRect(CGRectMake(10, 0, 40, 40)), {60, 40}},
                          Case{"no rectangle", true, Value(), {60, 40}},
                          Case{"outside", true, NSValue::valueWithCGRect(CGRectMake(100, 100, 10, 10)), {60, 40}}}) {
        SCOPED_TRACE(c.name);
        picked.clear();
        picker->setAllowsEditing(c.allowsEditing);
        // The reference URL in info becomes the address passed to the block.
        Value info = Value::mutableDictionary({{UIImagePickerControllerReferenceURL,
                                                Value::object(NSURL::URLWithString("assets-library://asset/asset.PNG?id=A&ext=PNG"))}});
        info.set(UIImagePickerControllerCropRect, c.cropRect);
        picker->imagePickerControllerDidFinishPickingImage(*platformPicker, wide, info);
        ASSERT_EQ(picked.size(), 1u);
        ASSERT_NE(picked[0].image, nullptr);
        EXPECT_EQ(picked[0].image->size(), c.result);
        EXPECT_EQ(picked[0].address, "assets-library://asset/asset.PNG?id=A&ext=PNG");
    }
    picked.clear();
    // With no reference URL the address is empty.
    picker->imagePickerControllerDidFinishPickingImage(*platformPicker, wide, Value::dictionary());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].address, "");
}

TEST_F(ImagePickerTest, TheSharedPickerIsOneObjectThatAllowsEditing) {
    // sharedPicker returns the same object each time, with editing on and one platform picker
    // whose delegate is that shared picker.
    auto shared = QXImagePicker::sharedPicker();
    EXPECT_EQ(shared, QXImagePicker::sharedPicker());
    EXPECT_TRUE(shared->allowsEditing());
    EXPECT_EQ(shared->imagePicker(), shared->imagePicker());
    EXPECT_EQ(shared->imagePicker()->delegate(), shared);
}

TEST_F(ImagePickerTest, DraggingThePictureMovesTheCropSquareAndThatSquareComesBack) {
    struct Case {
        std::string name;
        CGFloat dragX;  // screen points; the 60 x 40 picture shows at 6.25 points a pixel
        int firstBlue;  // in the 40 x 40 cut
    };
    // firstBlue is 30 minus the square's left column: untouched it starts at 10 (20), a
    // 31.25-point drag is 5 pixels and moves it to 15 (15), and the far drags stop it at columns 0
    // and 20, the two ends for a 40-wide square in 60 (30 and 10).
    for (const Case& c : {Case{"left edge", -200, 30}, Case{"five pixels right", 31.25, 15}, Case{"right edge", 400, 10},
                          Case{"untouched", 0, 20}}) {
        SCOPED_TRACE(c.name);
        picked.clear();
        picker->showPhotoLibraryFrom(board);
        settle();
        ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.png"));
        settle();
        auto box = driver.findByAccessibilityIdentifier("PhotoCropBox");
        ASSERT_NE(box, nullptr);
        // The drag starts from the crop box's centre in window coordinates and moves only
        // horizontally.
        CGPoint middle = box->convertPointToView({box->bounds().size.width / 2, box->bounds().size.height / 2}, nullptr);
        if (c.dragX != 0) {
            ASSERT_TRUE(driver.drag(middle, {middle.x + c.dragX, middle.y}, 0.3, 10, 0.2));
        }
        if (c.dragX == -200) shot("crop-step-dragged");
        ASSERT_TRUE(driver.tapText("选取"));
        settle();
        ASSERT_EQ(picked.size(), 1u);
        ASSERT_NE(picked[0].image, nullptr);
        expectHalves(*picked[0].image, {40, 40}, c.firstBlue);
    }
}
