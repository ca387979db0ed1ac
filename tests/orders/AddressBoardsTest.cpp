/*
 * Drives the address screens through the UI driver against the scripted test shop: the list board,
 * the add and edit form, and its four-level region picker. Each test opens the list with openList,
 * which waits until the board holds as many nodes as the server stores. It then acts through taps,
 * typing and picker choices. Each test checks what the screen shows, what the server received
 * (lastRequestTo, requestsTo) and what it stored (storedAddresses). The helpers advance the host
 * clock after acting, so animations and delayed loads settle before the next step looks at the
 * screen.
 */
#include "SignedInFixture.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Orders/Address/VLAddressCell.h"
#include "Orders/Address/VLAddressMgrBoard.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLAddressPicker.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/Screenshots.h"

namespace {

// Helpers over SignedInTest; none keeps state of its own, each takes the board, form or cell it
// acts on.
class AddressBoardsTest : public SignedInTest {
protected:
    // Pushes a fresh list and waits until its node count equals the server's stored addresses and
    // the progress HUD is gone; a failed wait prints the overlay text. The final advance lets the
    // cards lay out before tests look for their text.
    std::shared_ptr<VLAddressBoard> openList() {
        auto board = std::make_shared<VLAddressBoard>();
        nav->pushViewController(board, true);
        host.advance(0.5);
        EXPECT_TRUE(waitFor([&] { return board->nodes().size() == storedAddresses().size() && !ProgressHUD::isVisible(); }))
            << overlayText();
        host.advance(0.5);
        return board;
    }
    // Each address is its own table section with its card at row 0, so section n is the n-th
    // address; the result is null when that row is no VLAddressCell.
    std::shared_ptr<VLAddressCell> card(const std::shared_ptr<VLAddressBoard>& board, long section) {
        return std::dynamic_pointer_cast<VLAddressCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)));
    }
    // The tag is looked up inside the container, so the same tag can be used on several cards; a
    // failed tap stops the test with the driver's message.
    void tapIn(const std::shared_ptr<UIView>& container, long tag) {
        ASSERT_TRUE(container);
        auto result = driver.tap(container->viewWithTag(tag));
        ASSERT_TRUE(result) << result.message;
        host.advance(0.5);
    }
    // One level of the picker: waits for its list, then taps the region, scrolling to it.
    void pick(const std::string& level, const std::string& region) {
        // The picker on top is the level the previous tap pushed; null means no level opened.
        auto picker = top<VLAddressPicker>();
        ASSERT_TRUE(picker) << "no picker for " << level;
        ASSERT_TRUE(waitFor([&] { return !picker->nodes().empty(); })) << level;
        EXPECT_EQ(picker->title(), level);
        // Scrolls first, so a region further down the list is on screen when tapText looks for it.
        auto scrolled = driver.scrollToText(picker->tableView(), region);
        ASSERT_TRUE(scrolled) << region << ": " << scrolled.message;
        tapText(region);
        host.advance(0.5);
    }
    void typeInto(const std::shared_ptr<UIView>& input, const std::string& text) {
        ASSERT_TRUE(driver.tap(input));
        ASSERT_TRUE(driver.type(text));
    }
    // Title of a tagged row button in the form: in these tests tag 841 is the region row and 842
    // the street row. An empty string comes back when the tag is no button.
    std::string rowTitle(const std::shared_ptr<VLAddressMgrBoard>& form, long tag) {
        auto button = std::dynamic_pointer_cast<UIButton>(form->view()->viewWithTag(tag));
        return button ? button->currentTitle() : "";
    }
    // Looks only at the direct subviews of the cell's content view, taps the first button whose
    // title matches exactly and returns; reaching the end fails the test.
    void tapButton(const std::shared_ptr<UITableViewCell>& cell, const std::string& title) {
        ASSERT_TRUE(cell);
        for (auto& view : cell->contentView()->subviews()) {
            auto button = std::dynamic_pointer_cast<UIButton>(view);
            if (!button || button->currentTitle() != title) continue;
            ASSERT_TRUE(driver.tap(button));
            host.advance(0.5);
            return;
        }
        FAIL() << "no button " << title;
    }
    // Buttons showing the title (a button's title label shows it too).
    std::size_t buttonsTitled(const std::string& title) const {
        std::size_t count = 0;
        // findAllByText returns a button's title label too, so only UIButton hits count; two
        // matching buttons give 2, not 4.
        for (auto& view : driver.findAllByText(title)) count += std::dynamic_pointer_cast<UIButton>(view) != nullptr;
        return count;
    }
    void save() {
        auto form = top<VLAddressMgrBoard>();
        ASSERT_TRUE(form);
        // "保存", behind the bar's fixed spacer.
        std::shared_ptr<UIView> button;
        // The last item with a custom view wins; the spacer has none, so the loop passes over it.
        for (const auto& item : form->navigationItem()->rightBarButtonItems())
            if (item->customView()) button = item->customView();
        ASSERT_TRUE(button);
        EXPECT_EQ(UIDriver::textOf(*button), "保存");
        auto tapped = driver.tap(button);
        // On failure the view tree is printed, to show what covers or replaced the button.
        ASSERT_TRUE(tapped) << tapped.message << "\n" << driver.viewTree();
    }
};

TEST_F(AddressBoardsTest, TheListShowsTheServersAddressesAndFollowsItsDefault) {
    // Clears the user's address first, so finding it set afterwards shows that the list load set
    // it.
    FKUser::sharedInstance()->setAddress(nullptr);
    auto board = openList();
    // Three addresses, of which exactly one card shows "默认地址" and the other two "设为默认".
    ASSERT_EQ(board->nodes().size(), 3u);
    EXPECT_EQ(board->title(), "地址管理");
    auto first = card(board, 0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(driver.findByText("上海市上海市徐汇区天平路街道衡山路 88 号 2 楼"));
    EXPECT_TRUE(driver.findByText("13611112222"));
    EXPECT_EQ(buttonsTitled("默认地址"), 1u);
    EXPECT_EQ(buttonsTitled("设为默认"), 2u);
    // After the load the user's address is the default one, and its section, 0, is remembered in
    // previouseSelectedSection.
    ASSERT_TRUE(FKUser::sharedInstance()->address());
    EXPECT_EQ(FKUser::sharedInstance()->address()->name(), "王小维");
    EXPECT_EQ(board->previouseSelectedSection(), 0);
    // Opened from the "my" tab, a tap on a card does nothing.
    ASSERT_TRUE(driver.tap(first->contentView()->subviews().front()));
    host.advance(1);
    // The list stays on top, since no choice block was set.
    EXPECT_EQ(top<VLAddressBoard>(), board);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("address_list.png")));
}

TEST_F(AddressBoardsTest, AnAddressAddedThroughTheFormAndAllFourPickerLevelsReachesTheServerAndTheList) {
    auto board = openList();
    // The add form starts with both picker rows reading "请选择".
    tapText("添加新地址");
    auto form = top<VLAddressMgrBoard>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "添加新地址");
    EXPECT_EQ(rowTitle(form, 841), "请选择");
    EXPECT_EQ(rowTitle(form, 842), "请选择");
    typeInto(form->nameTextField(), "赵新");
    // pressReturn in the name field moves the focus on to the phone field.
    ASSERT_TRUE(driver.pressReturn());  // on to the phone
    EXPECT_TRUE(form->mobileTextField()->isFirstResponder());
    ASSERT_TRUE(driver.type("13712345678"));

    // Tag 841 opens the province level; each pick pushes the next level.
    tapIn(form->view(), 841);
    pick("省", "浙江省");
    pick("市", "杭州市");
    pick("区", "西湖区");
    ASSERT_EQ(top<VLAddressMgrBoard>(), form);  // straight back past the city and province levels
    // The row joins the three picked names with spaces, while the list later shows the whole
    // address without them.
    EXPECT_EQ(rowTitle(form, 841), "浙江省 杭州市 西湖区");
    // No street yet: it is chosen separately from row 842, after the region.
    EXPECT_FALSE(form->selectedAddr()->street());
    tapIn(form->view(), 842);
    pick("街道", "北山街道");
    ASSERT_EQ(top<VLAddressMgrBoard>(), form);
    EXPECT_EQ(rowTitle(form, 842), "北山街道");

    typeInto(form->addressTextView(), "北山路 1 号\n");  // the line break closes the keyboard
    EXPECT_EQ(form->addressTextView()->text(), "北山路 1 号");
    EXPECT_FALSE(form->addressTextView()->isFirstResponder());
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("address_form.png")));
    save();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "添加成功"; })) << overlayText();
    // The 1.6 s advance lets the form close after its success message, so the list is on top again
    // and reloads to four nodes.
    host.advance(1.6);
    ASSERT_TRUE(waitFor([&] { return board->nodes().size() == 4 && !ProgressHUD::isVisible(); }));
    EXPECT_EQ(top<VLAddressBoard>(), board);

    // The add carries the signed-in customer's number, the id of the picked street and IsDefault
    // "0".
    auto add = lastRequestTo("/Account/CusAddrAdd");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->field("CusNo"), "10001");
    EXPECT_EQ(add->field("StreetId"), "330106002");
    EXPECT_EQ(add->field("IsDefault"), "0");
    // The server appends the new address last.
    auto stored = storedAddresses();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.back().name, "赵新");
    EXPECT_EQ(stored.back().street, "北山街道");
    EXPECT_EQ(stored.back().detail, "北山路 1 号");
    EXPECT_TRUE(driver.findByText("浙江省杭州市西湖区北山街道北山路 1 号"));
}

TEST_F(AddressBoardsTest, EditingChangesTheSameAddressAndANewRegionNeedsANewStreet) {
    auto board = openList();
    // Kept so its addrId can be compared with the AutoID of the update.
    auto second = board->nodes()[1];
    // kEditTag on the second card opens the form filled with that address.
    tapIn(card(board, 1)->contentView(), VLAddressCell::kEditTag);
    auto form = top<VLAddressMgrBoard>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "编辑地址");
    EXPECT_EQ(form->nameTextField()->text(), "王大维");
    EXPECT_EQ(rowTitle(form, 841), "浙江省 杭州市 西湖区");
    EXPECT_EQ(rowTitle(form, 842), "西溪街道");

    tapIn(form->view(), 841);
    pick("省", "北京市");
    pick("市", "北京市");
    pick("区", "东城区");
    EXPECT_EQ(rowTitle(form, 842), "西溪街道");  // the old title stays, but the street is gone
    save();
    host.advance(0.3);
    // Picking a new region cleared the street, so the form refuses to save and no update request
    // leaves.
    EXPECT_EQ(overlayText(), "请选择街道");
    EXPECT_EQ(requestsTo("/Account/CusAddrUpdate"), 0);
    host.advance(3);  // the message goes

    tapIn(form->view(), 842);
    pick("街道", "景山街道");
    // Set directly, without typing, so the saved name tells the changed address from the old one.
    form->nameTextField()->setText("王大维二");
    save();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "修改成功"; })) << overlayText();
    auto update = lastRequestTo("/Account/CusAddrUpdate");
    ASSERT_TRUE(update);
    // The update names the edited address by AutoID, so it changes that record instead of adding
    // one.
    EXPECT_EQ(update->field("AutoID"), std::to_string(second->addrId()));
    host.advance(1.6);
    // The list loads again when the form reports the save.
    ASSERT_TRUE(waitFor([&] { return top<VLAddressBoard>() == board && board->nodes()[1]->name() == "王大维二"; }));
    host.advance(0.5);
    // The detail line was not touched and stays, as the address shown below proves.
    auto stored = storedAddresses()[1];
    EXPECT_EQ(stored.name, "王大维二");
    EXPECT_EQ(stored.province, "北京市");
    EXPECT_EQ(stored.streetId, 110101002);
    EXPECT_TRUE(driver.findByText("北京市北京市东城区景山街道文三路 259 号昌地火炬大厦 1 号楼 12 层"));
}

TEST_F(AddressBoardsTest, AnotherCardBecomesTheDefaultAtOnceWithoutAReload) {
    auto board = openList();
    // Loads so far, to prove that changing the default does not reload the list.
    const int loads = requestsTo("/Account/CusAddressList");
    // A tap on the card that already is the default sends nothing.
    tapButton(card(board, 0), "默认地址");
    EXPECT_EQ(requestsTo("/Account/CusAddrDefault"), 0);

    // The switch happens on tap: node flags and the remembered section change before the server's
    // answer is awaited.
    tapButton(card(board, 2), "设为默认");
    EXPECT_TRUE(board->nodes()[2]->is_default());
    EXPECT_FALSE(board->nodes()[0]->is_default());
    EXPECT_EQ(board->previouseSelectedSection(), 2);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CusAddrDefault") == 1 && !ProgressHUD::isVisible(); }));
    EXPECT_EQ(lastRequestTo("/Account/CusAddrDefault")->field("AutoID"), std::to_string(board->nodes()[2]->addrId()));
    EXPECT_EQ(requestsTo("/Account/CusAddressList"), loads);
    // Still exactly one card shows the default button after the switch.
    EXPECT_EQ(buttonsTitled("默认地址"), 1u);
    EXPECT_TRUE(storedAddresses()[2].isDefault);
    EXPECT_FALSE(storedAddresses()[0].isDefault);
    // The user's default follows at the next load only.
    EXPECT_EQ(FKUser::sharedInstance()->address()->name(), "王小维");
    // A reload by hand; only this load moves the user's address to the new default.
    board->addressListReq();
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CusAddressList") == loads + 1 && !ProgressHUD::isVisible(); }));
    EXPECT_EQ(FKUser::sharedInstance()->address()->name(), "李小莫");
}

TEST_F(AddressBoardsTest, DeletingAsksFirstAndRemovesOnlyThatCard) {
    auto board = openList();
    // Held so its addrId can still be read after its card leaves the list.
    const auto doomed = board->nodes()[1];
    // kEditTag + 1 on the card is the delete button, which asks for confirmation first.
    tapIn(card(board, 1)->contentView(), VLAddressCell::kEditTag + 1);
    ASSERT_TRUE(driver.findByText("确认删除该地址吗?"));
    ASSERT_TRUE(driver.answerAlert("取消"));
    host.advance(1);
    EXPECT_EQ(requestsTo("/Account/CusAddrDelete"), 0);
    EXPECT_EQ(board->nodes().size(), 3u);

    tapIn(card(board, 1)->contentView(), VLAddressCell::kEditTag + 1);
    // Confirming sends the delete; the wait lasts until the list shows two cards.
    ASSERT_TRUE(driver.answerAlert("确定"));
    ASSERT_TRUE(waitFor([&] { return board->nodes().size() == 2 && !ProgressHUD::isVisible(); })) << overlayText();
    auto sent = lastRequestTo("/Account/CusAddrDelete");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("AutoID"), std::to_string(doomed->addrId()));
    EXPECT_FALSE(driver.findByText("王大维"));
    auto stored = storedAddresses();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "王小维");
    EXPECT_EQ(stored[1].name, "李小莫");
    // storedAddresses(10002) still holds one address, so the delete reached only the chosen id.
    EXPECT_EQ(storedAddresses(10002).size(), 1u);
}

TEST_F(AddressBoardsTest, TheFormSaysWhatIsMissingAndShowsTheServersRefusal) {
    openList();
    tapText("添加新地址");
    auto form = top<VLAddressMgrBoard>();
    ASSERT_TRUE(form);
    // The street row before any region.
    tapIn(form->view(), 842);
    // The street row before any region shows "请选择所在区域" and opens no picker.
    EXPECT_EQ(overlayText(), "请选择所在区域");
    EXPECT_EQ(top<VLAddressMgrBoard>(), form);
    nav->popViewControllerAnimated(false);
    // The 3 s advance lets the message go, so the next case's wait cannot match stale overlay
    // text.
    host.advance(3);

    // Each case breaks one rule: region and street say whether the picker rows are filled, and
    // shown is the message expected. A case without a region has no street either, since the
    // street row needs a region first.
    struct Case { std::string name, phone; bool region, street; std::string detail, shown; };
    const Case cases[] = {
        {"", "13712345678", true, true, "1 号", "请填写收货人"},
        {"赵新", "", true, true, "1 号", "请填写联系电话"},
        {"赵新", "13712345678", false, false, "1 号", "请选择所在地区"},
        {"赵新", "13712345678", true, false, "1 号", "请选择街道"},
        {"赵新", "13712345678", true, true, "", "请填写详细地址"},
        {"赵新", "137", true, true, "1 号", "请输入正确的手机号码"},  // the server's check
        {"   ", "13712345678", true, true, "1 号", "请填写收货人"},  // spaces pass here, not at the server
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new form for each case, so nothing typed or picked in an earlier case remains.
        auto fresh = std::make_shared<VLAddressMgrBoard>();
        nav->pushViewController(fresh, true);
        host.advance(1);
        ASSERT_EQ(top<VLAddressMgrBoard>(), fresh);
        if (c.region) {
            tapIn(fresh->view(), 841);
            pick("省", "北京市");
            pick("市", "北京市");
            pick("区", "东城区");
        }
        if (c.street) {
            tapIn(fresh->view(), 842);
            pick("街道", "东华门街道");
        }
        // The texts are set directly, after the pickers, so the keyboard plays no part.
        fresh->nameTextField()->setText(c.name);
        fresh->mobileTextField()->setText(c.phone);
        fresh->addressTextView()->setText(c.detail);
        save();
        ASSERT_TRUE(waitFor([&] { return overlayText() == c.shown; })) << overlayText();
        EXPECT_EQ(top<VLAddressMgrBoard>(), fresh);  // the form stays with what was typed
        EXPECT_EQ(fresh->mobileTextField()->text(), c.phone);
        nav->popViewControllerAnimated(true);
        host.advance(3);
    }
    EXPECT_EQ(requestsTo("/Account/CusAddrAdd"), 2);  // only the two the server refused
    // Neither refused add was stored, so the server still holds three addresses.
    EXPECT_EQ(storedAddresses().size(), 3u);
}

TEST_F(AddressBoardsTest, ChoosingForAnOrderHandsTheAddressBackBeforeTheListCloses) {
    auto board = openList();
    std::shared_ptr<VLAddressModel> chosen;
    std::size_t boardsWhenChosen = 0;
    // The block notes the controllers on the stack when it runs: 2 means root and list, so the
    // address came back before the list popped.
    board->setAddressChoisedBlock([&](const std::shared_ptr<VLAddressModel>& address) {
        chosen = address;
        boardsWhenChosen = nav->viewControllers().size();
    });
    ASSERT_TRUE(driver.tap(card(board, 2)->contentView()->subviews().front()));
    host.advance(1);
    EXPECT_EQ(chosen, board->nodes()[2]);
    EXPECT_EQ(boardsWhenChosen, 2u);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(AddressBoardsTest, AListOfOneObjectShowsOneCardAndAFailedLoadKeepsIt) {
    // Scripts the next reply of the list endpoint with a raw JSON body.
    auto script = [&](const char* body) {
        testshop::ScriptedReply reply;
        reply.body = body;
        reply.contentType = "application/json";
        server->scriptReply("/Account/CusAddressList", reply);
    };
    // Data is a single object rather than an array; the board still turns it into one node.
    script(R"({"Code":"200","Data":{"AutoId":"5","Name":"单条","Phone":"13700000000","Province":"北京市",
               "City":"北京市","Area":"东城区","Street":"景山街道","DetailAddr":"1 号","IsDefault":1}})");
    auto board = std::make_shared<VLAddressBoard>();
    nav->pushViewController(board, true);
    host.advance(0.5);  // the list loads 0.2 s after the board
    ASSERT_TRUE(waitFor([&] { return board->nodes().size() == 1; }));
    EXPECT_EQ(board->nodes()[0]->addrId(), 5);
    // IsDefault 1 makes this very node the user's address.
    EXPECT_EQ(FKUser::sharedInstance()->address(), board->nodes()[0]);
    host.advance(1);
    EXPECT_TRUE(driver.findByText("北京市北京市东城区景山街道1 号"));

    // Code is a number here and a string above; the refusal is still recognized and its message
    // shown.
    script(R"({"Code":500,"Message":"服务器繁忙，请稍后再试"})");
    board->addressListReq();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙，请稍后再试"; })) << overlayText();
    // The failed reload leaves the earlier node in place.
    EXPECT_EQ(board->nodes().size(), 1u);
}

TEST_F(AddressBoardsTest, APickerLevelThatFailsToLoadStaysEmptyAndSaysWhy) {
    testshop::ScriptedReply reply;
    reply.body = R"({"Code":"500","Data":null,"Message":"服务器繁忙，请稍后再试"})";
    reply.contentType = "application/json";
    // Region lookups answer Code 500 with a message and no data.
    server->scriptReply("/Common/Addr", reply);
    auto picker = std::make_shared<VLAddressPicker>();
    nav->pushViewController(picker, false);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙，请稍后再试"; })) << overlayText();
    EXPECT_TRUE(picker->nodes().empty());
    // The picker shows the server's message and no rows.
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0);
}

}  // namespace
