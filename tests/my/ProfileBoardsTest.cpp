#include "MyTabFixture.h"

#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Profile/QNUserInfoBoard.h"
#include "AppCore/Profile/QNUserNameBord.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SharedStateReset.h"

namespace {

class ProfileBoardsTest : public MyTabTest {
protected:
    std::shared_ptr<QNUserInfoBoard> openProfile() {
        EXPECT_TRUE(driver.tap(my->userInfoCell()->userButton()));
        host.advance(0.5);
        return top<QNUserInfoBoard>();
    }
    // As at the next launch: the user is forgotten and the kept login signs in again.
    void restart() {
        resetSignedInUser();
        bool signedIn = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; }));
    }
    void tapSave() {
        auto form = top<QNUserNameBord>();
        ASSERT_TRUE(form);
        // "保存", behind the bar's fixed spacer.
        std::shared_ptr<UIView> save;
        for (const auto& item : form->navigationItem()->rightBarButtonItems())
            if (item->customView()) save = item->customView();
        ASSERT_TRUE(save);
        ASSERT_TRUE(driver.tap(save));
        host.advance(0.2);
    }
    std::string storedNickname() { return server->customer(kCustomer)->nickName; }
};

TEST_F(ProfileBoardsTest, ANewNicknameReachesTheShopAndIsThereAfterARestart) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->title(), "个人信息");
    EXPECT_TRUE(driver.findByText("小维"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("profile.png")));

    // Unchanged or empty, the form just closes.
    for (const char* typed : {"", "小维"}) {
        tapText("昵称");
        auto form = top<QNUserNameBord>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->nameText()->placeholder(), "小维");
        ASSERT_TRUE(driver.tap(form->nameText()));
        if (*typed) {
            ASSERT_TRUE(driver.type(typed));
        }
        tapSave();
        host.advance(0.5);
        EXPECT_EQ(top<QNUserInfoBoard>(), profile) << typed;
    }
    EXPECT_EQ(requestsTo("/Account/UserInfoSet"), 0);

    tapText("昵称");
    ASSERT_TRUE(driver.tap(top<QNUserNameBord>()->nameText()));
    ASSERT_TRUE(driver.type("维维"));
    tapSave();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "上传成功"; })) << overlayText();
    host.advance(1.2);
    EXPECT_EQ(top<QNUserInfoBoard>(), profile);
    EXPECT_EQ(storedNickname(), "维维");
    EXPECT_TRUE(driver.findByText("维维"));

    restart();
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "维维");
    backToMy();
    EXPECT_EQ(headerName(), "维维");
}

TEST_F(ProfileBoardsTest, APickedAvatarIsUploadedSavedAndThereAfterARestart) {
    const std::string library = host.dataFolder() + "/library";
    std::filesystem::create_directories(library);
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/server/demo/images/goods/teapot-1.jpg",
                               library + "/IMG_0001.jpg", std::filesystem::copy_options::overwrite_existing);
    PhotoLibrary::setFolder(library);
    PhotoLibrary::setCameraSource({});  // no camera: the library opens at once

    auto profile = openProfile();
    ASSERT_TRUE(profile);
    const auto before = FKUser::sharedInstance()->uAvatar();
    tapText("头像");
    host.advance(1);
    EXPECT_FALSE(driver.findByText("我要拍一下"));
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.jpg"));
    host.advance(1);
    ASSERT_TRUE(driver.tapText("选取"));
    host.advance(1);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "上传成功"; })) << overlayText();

    const auto stored = server->customer(kCustomer)->headUrl;
    ASSERT_EQ(stored.rfind("/uploads/", 0), 0u) << stored;
    const auto address = server->webBaseURL() + stored.substr(1);
    EXPECT_EQ(FKUser::sharedInstance()->uAvatar(), address);
    EXPECT_NE(FKUser::sharedInstance()->uAvatar(), before);
    // The nickname went along as it was.
    EXPECT_EQ(storedNickname(), "小维");

    restart();
    EXPECT_EQ(FKUser::sharedInstance()->uAvatar(), address);
}

TEST_F(ProfileBoardsTest, WithACameraTheSheetOffersBothSourcesAndCancelPicksNothing) {
    PhotoLibrary::setCameraSource([] { return UIImage::imageNamed("默认头像"); });
    openProfile();
    tapText("头像");
    host.advance(1);
    EXPECT_TRUE(driver.findByText("我要拍一下"));
    EXPECT_TRUE(driver.findByText("从媒体库选择"));
    ASSERT_TRUE(driver.tapText("取消"));
    host.advance(1);
    EXPECT_FALSE(driver.findByText("我要拍一下"));
    EXPECT_EQ(requestsTo("/Common/UploadImg"), 0);
    PhotoLibrary::setCameraSource({});
}

}  // namespace
