/*
 * Exercises the profile board reached from the header's avatar button, the nickname form, and the
 * avatar picker against the test shop. Helpers open the profile and save through the form's custom
 * bar item. A relaunch is imitated by forgetting the user and calling getUserInfo, which signs in
 * again with the kept login. Each test then checks both the customer record the shop stores and
 * what the app shows after that restart.
 */
#include "MyTabFixture.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Profile/QNUserInfoBoard.h"
#include "AppCore/Profile/QNUserInfoCell.h"
#include "AppCore/Profile/QNUserNameBord.h"
#include "ScriptedReplies.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SharedStateReset.h"

namespace {

class ProfileBoardsTest : public MyTabTest {
protected:
    // Null when no profile board was pushed; callers assert on it.
    std::shared_ptr<QNUserInfoBoard> openProfile() {
        EXPECT_TRUE(driver.tap(my->userInfoCell()->userButton()));
        host.advance(0.5);
        return top<QNUserInfoBoard>();
    }
    // As at the next launch: the user is forgotten and the kept login signs in again.
    void restart() {
        resetSignedInUser();
        bool signedIn = false;
        // The callback flips the flag, and waitFor runs the host until it does.
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; }));
    }
    void tapSave() {
        auto form = top<QNUserNameBord>();
        ASSERT_TRUE(form);
        // "保存", behind the bar's fixed spacer.
        std::shared_ptr<UIView> save;
        // The last item with a custom view wins; the fixed spacer has none.
        for (const auto& item : form->navigationItem()->rightBarButtonItems())
            if (item->customView()) save = item->customView();
        ASSERT_TRUE(save);
        ASSERT_TRUE(driver.tap(save));
        host.advance(0.2);
    }
    std::string storedNickname() { return server->customer(kCustomer)->nickName; }
    // Types a new nickname into the form and saves it; the form closes a second later.
    void saveNickname(const std::string& typed) {
        tapText("昵称");
        ASSERT_TRUE(driver.tap(top<QNUserNameBord>()->nameText()));
        ASSERT_TRUE(driver.type(typed));
        tapSave();
        // The wait ends on the shop's success overlay, and the extra 1.2 seconds cover the form
        // closing a second later.
        ASSERT_TRUE(waitFor([&] { return overlayText() == "上传成功"; })) << overlayText();
        host.advance(1.2);
    }
    // The nickname is row 1 of section 0. The cast gives null when that cell is absent or of
    // another type.
    static std::shared_ptr<QNUserInfoCell> nicknameRow(QNUserInfoBoard& profile) {
        return std::dynamic_pointer_cast<QNUserInfoCell>(
            profile.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    }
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
        // The form's placeholder is the current nickname.
        EXPECT_EQ(form->nameText()->placeholder(), "小维");
        ASSERT_TRUE(driver.tap(form->nameText()));
        // The empty case types nothing at all.
        if (*typed) {
            ASSERT_TRUE(driver.type(typed));
        }
        tapSave();
        host.advance(0.5);
        EXPECT_EQ(top<QNUserInfoBoard>(), profile) << typed;
    }
    // Neither an empty nor an unchanged nickname reached the shop.
    EXPECT_EQ(requestsTo("/Account/UserInfoSet"), 0);

    saveNickname("维维");
    if (HasFatalFailure()) return;
    EXPECT_EQ(top<QNUserInfoBoard>(), profile);
    EXPECT_EQ(storedNickname(), "维维");
    EXPECT_TRUE(driver.findByText("维维"));

    restart();
    // The name comes from the fresh sign-in reply, so the shop kept the new nickname.
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "维维");
    backToMy();
    EXPECT_EQ(headerName(), "维维");
}

// A sign-in reply without a nickname leaves the nickname row to the avatar picture; a null
// or empty one is a name, shown empty. The header, the form and a save work either way.
TEST_F(ProfileBoardsTest, ASignInWithoutANicknameShowsTheAvatarInTheNicknameRow) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json& record)> change;
        bool avatarShown;
    };
    for (const Case& c : {Case{"empty", [](nlohmann::json& record) { record["NickName"] = ""; }, false},
                          Case{"null", [](nlohmann::json& record) { record["NickName"] = nullptr; }, false},
                          Case{"missing", [](nlohmann::json& record) { record.erase("NickName"); }, true}}) {
        SCOPED_TRACE(c.name);
        testshop::ScriptedReply signIn;
        // Edits the Data record inside the shop's real sign-in reply; the lambda keeps its own
        // copy of the case's change.
        signIn.rewrite = [change = c.change](const std::string& body) {
            auto envelope = nlohmann::json::parse(body);
            change(envelope["Data"]);
            return envelope.dump();
        };
        server->scriptReply("/Account/Login", signIn);
        host.advance(1.5);  // a sign-in signed in the same second would be taken for a replay
        restart();
        auto profile = openProfile();
        ASSERT_TRUE(profile);
        auto row = nicknameRow(*profile);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->title()->text(), "昵称");
        EXPECT_EQ(driver.isVisible(*row->icon()), c.avatarShown);
        EXPECT_EQ(driver.isVisible(*row->text()), !c.avatarShown);
        if (c.avatarShown) {
            EXPECT_TRUE(row->icon()->image());
            EXPECT_TRUE(driver.writeScreenshot(screenshotPath("profile-without-nickname.png")));
        } else {
            EXPECT_EQ(row->text()->text(), "");
        }
        tapText("昵称");
        auto form = top<QNUserNameBord>();
        ASSERT_TRUE(form);
        // In all three cases the form's placeholder and the header both show an empty name.
        EXPECT_EQ(form->nameText()->placeholder(), "");
        backToMy();
        EXPECT_EQ(headerName(), "");
    }

    // Without a nickname, a typed one is saved and then shown in the row.
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    saveNickname("维维");
    if (HasFatalFailure()) return;
    EXPECT_EQ(top<QNUserInfoBoard>(), profile);
    EXPECT_EQ(storedNickname(), "维维");
    auto row = nicknameRow(*profile);
    ASSERT_TRUE(row);
    EXPECT_TRUE(driver.isVisible(*row->text()));
    EXPECT_FALSE(driver.isVisible(*row->icon()));
    EXPECT_EQ(row->text()->text(), "维维");
}

TEST_F(ProfileBoardsTest, APickedAvatarIsUploadedSavedAndThereAfterARestart) {
    const std::string library = host.dataFolder() + "/library";
    // The picker reads from a folder holding one demo photo, copied with overwrite so a rerun
    // finds it in place.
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
    // Without a camera no source sheet appears.
    EXPECT_FALSE(driver.findByText("我要拍一下"));
    ASSERT_TRUE(driver.tapAccessibilityLabel("IMG_0001.jpg"));
    host.advance(1);
    ASSERT_TRUE(driver.tapText("选取"));
    host.advance(1);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "上传成功"; })) << overlayText();

    const auto stored = server->customer(kCustomer)->headUrl;
    // The shop stores the upload under "/uploads/"; rfind from position 0 tests only the prefix.
    ASSERT_EQ(stored.rfind("/uploads/", 0), 0u) << stored;
    // The web base ends in a slash, so the stored path's leading one is dropped: "/uploads/a.jpg"
    // becomes the base plus "uploads/a.jpg".
    const auto address = server->webBaseURL() + stored.substr(1);
    EXPECT_EQ(FKUser::sharedInstance()->uAvatar(), address);
    EXPECT_NE(FKUser::sharedInstance()->uAvatar(), before);
    // The nickname went along as it was.
    EXPECT_EQ(storedNickname(), "小维");

    restart();
    EXPECT_EQ(FKUser::sharedInstance()->uAvatar(), address);
}

TEST_F(ProfileBoardsTest, WithACameraTheSheetOffersBothSourcesAndCancelPicksNothing) {
    // A camera that returns a bundled picture, so the sheet offers both sources.
    PhotoLibrary::setCameraSource([] { return UIImage::imageNamed("默认头像"); });
    openProfile();
    tapText("头像");
    host.advance(1);
    EXPECT_TRUE(driver.findByText("我要拍一下"));
    EXPECT_TRUE(driver.findByText("从媒体库选择"));
    ASSERT_TRUE(driver.tapText("取消"));
    host.advance(1);
    EXPECT_FALSE(driver.findByText("我要拍一下"));
    // Cancelling uploads nothing.
    EXPECT_EQ(requestsTo("/Common/UploadImg"), 0);
    // Back to no camera for the tests that follow.
    PhotoLibrary::setCameraSource({});
}

}  // namespace
