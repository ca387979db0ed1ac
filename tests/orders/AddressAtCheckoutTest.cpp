// What confirm order offers after the customer's addresses change in the address list:
// never a deleted address, never an old copy of an edited one, and the shop gets no order
// to either.

#include <optional>
#include <set>
#include <string>

#include "SignedInFixture.h"

#include "AppCore/Account/FKUser.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Orders/Address/VLAddressCell.h"
#include "Orders/Address/VLAddressMgrBoard.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "tests/support/Screenshots.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"
#include "uikit/text/UITextField.h"
#include "uikit/scroll/UITableView.h"

namespace {

// Demo customer 10001: 王小维 (the default, 上海), 王大维 (杭州) and 李小莫 (深圳).
class AddressAtCheckoutTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        for (auto& order : server->state().orders.list(kCustomer, false, 0, 100)) ordersBefore.insert(order.orderNo);
    }

    // "地址管理" pushed on the board on top, its list loaded.
    std::shared_ptr<VLAddressBoard> openList(std::size_t count) {
        auto board = std::make_shared<VLAddressBoard>();
        nav->pushViewController(board, true);
        host.advance(0.5);
        EXPECT_TRUE(waitFor([&] { return board->nodes().size() == count && !ProgressHUD::isVisible(); }))
            << overlayText();
        host.advance(0.5);
        return board;
    }
    // Taps the card's button of the tag (edit, or the one after it: delete).
    void tapOnCard(const std::shared_ptr<VLAddressBoard>& board, long section, long tag) {
        auto card = std::dynamic_pointer_cast<VLAddressCell>(
            board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)));
        ASSERT_TRUE(card);
        auto tapped = driver.tap(card->contentView()->viewWithTag(tag));
        ASSERT_TRUE(tapped) << tapped.message;
        host.advance(0.5);
    }
    void deleteCard(const std::shared_ptr<VLAddressBoard>& board, long section) {
        const auto before = board->nodes().size();
        tapOnCard(board, section, VLAddressCell::kEditTag + 1);
        ASSERT_TRUE(driver.answerAlert("确定"));
        ASSERT_TRUE(waitFor([&] { return board->nodes().size() == before - 1 && !ProgressHUD::isVisible(); }))
            << overlayText();
        host.advance(0.5);
    }
    // Edits the card's receiver, turning its default switch when asked, and saves; back on
    // the list once it has loaded again.
    void renameCard(const std::shared_ptr<VLAddressBoard>& board, long section, const std::string& name,
                    bool turnDefault) {
        tapOnCard(board, section, VLAddressCell::kEditTag);
        auto form = top<VLAddressMgrBoard>();
        ASSERT_TRUE(form);
        ASSERT_TRUE(driver.tap(form->nameTextField()));
        form->nameTextField()->setText("");
        ASSERT_TRUE(driver.type(name));
        if (turnDefault) {
            auto tapped = driver.tapAccessibilityLabel("设置默认地址");
            ASSERT_TRUE(tapped) << tapped.message;
        }
        std::shared_ptr<UIView> save;
        for (const auto& item : form->navigationItem()->rightBarButtonItems())
            if (item->customView()) save = item->customView();
        ASSERT_TRUE(save);
        ASSERT_TRUE(driver.tap(save));
        ASSERT_TRUE(waitFor([&] { return overlayText() == "修改成功"; })) << overlayText();
        host.advance(1.6);
        ASSERT_TRUE(waitFor([&] {
            return top<VLAddressBoard>() == board && board->nodes().at(section)->name() == name && !ProgressHUD::isVisible();
        })) << overlayText();
        host.advance(0.5);
    }
    void back() {
        nav->popViewControllerAnimated(true);
        host.advance(1);
    }

    // The goods page of 1023, then "立即购买" with the first option: confirm order, its
    // coupons asked.
    std::shared_ptr<VLConfirmOrderBoard> buyNow() {
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = "1023";
        auto page = std::make_shared<VLShopDetailsBoard>();
        page->setShop(goods);
        nav->pushViewController(page, true);
        EXPECT_TRUE(waitFor([&] { return !goods->name.empty() && !page->commentArray().empty(); }));
        host.advance(0.5);
        tap(page->barButton(4));  // "立即购买" before a choice opens the chooser
        EXPECT_TRUE(waitFor([&] { return page->popView()->superview() != nullptr; }));
        host.advance(1);
        tap(page->popView()->purchaseButton(1));
        std::shared_ptr<VLConfirmOrderBoard> confirm;
        EXPECT_TRUE(waitFor([&] {
            return (confirm = top<VLConfirmOrderBoard>()) && requestsTo("/Order/OrderTicket") > 0 &&
                   !ProgressHUD::isVisible();
        }));
        host.advance(0.5);
        return confirm;
    }
    // The address row of confirm order says this (the receiver), or asks for an address.
    std::string addressRow() {
        if (driver.findByText("请选择收货地址")) return "请选择收货地址";
        for (const char* name : {"王小维", "王大维", "李小莫", "王小维二", "李小莫二"})
            if (driver.findByText(std::string("收货人：") + name)) return name;
        return "nothing";
    }
    // Cash on delivery, submitted: the order it placed, or nothing with the overlay's text.
    std::optional<testshop::OrderRecord> submitCashOnDelivery(std::string& shown) {
        EXPECT_TRUE(driver.tapAccessibilityLabel("货到付款"));
        host.advance(0.3);
        tapText("提交订单", 0);
        shown = overlayText();
        std::shared_ptr<VLOrderCompleteBoard> result;
        EXPECT_TRUE(waitFor([&] {
            if ((result = top<VLOrderCompleteBoard>())) return result->getData();  // placed: its result shown
            return (shown = overlayText()) != "订单生成中";
        }));
        host.advance(0.5);
        for (auto& order : server->state().orders.list(kCustomer, false, 0, 100))
            if (!ordersBefore.count(order.orderNo)) return order;
        return std::nullopt;
    }

    std::set<std::string> ordersBefore;
};

TEST_F(AddressAtCheckoutTest, ADeletedDefaultIsNotOfferedAndNoOrderGoesToIt) {
    // Deleted from the address list, as the "my" tab opens it.
    auto list = openList(3);
    ASSERT_EQ(list->nodes()[0]->name(), "王小维");
    deleteCard(list, 0);
    back();

    auto confirm = buyNow();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(addressRow(), "请选择收货地址");
    EXPECT_FALSE(driver.findByTextContaining("王小维"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("confirm_after_deleted_default.png")));
    std::string shown;
    EXPECT_FALSE(submitCashOnDelivery(shown));
    EXPECT_EQ(shown, "请选择收货地址！");
    EXPECT_EQ(requestsTo("/Order/OrderSubmitV2"), 0);

    // A list loaded later, with nothing flagged, does not bring it back.
    host.advance(3);
    tapText("请选择收货地址");
    auto chooser = top<VLAddressBoard>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(waitFor([&] { return chooser->nodes().size() == 2 && !ProgressHUD::isVisible(); }));
    EXPECT_EQ(FKUser::sharedInstance()->address()->addrId(), 0);
    // Choosing one of those left fills the row, and the order goes there.
    host.advance(0.5);
    ASSERT_TRUE(driver.tap(driver.findByText("李小莫")));
    host.advance(1);
    ASSERT_EQ(top<VLConfirmOrderBoard>(), confirm);
    EXPECT_EQ(addressRow(), "李小莫");
    auto placed = submitCashOnDelivery(shown);
    ASSERT_TRUE(placed) << shown;
    EXPECT_EQ(placed->address.name, "李小莫");
    EXPECT_EQ(placed->address.street, "粤海街道");
}

TEST_F(AddressAtCheckoutTest, ADefaultWithItsOwnPhoneIsOrderedToAsTheSignInGivesIt) {
    // 李小莫 (15900001111) made the default on the shop; the sign-in record gives the default
    // address the account's phone.
    auto stored = storedAddresses();
    ASSERT_TRUE(server->state().addresses.setDefault(kCustomer, stored[2].autoId));
    host.advance(1);  // a second sign-in in the same second would repeat the first's signature
    signIn();
    ASSERT_EQ(FKUser::sharedInstance()->address()->name(), "李小莫");
    ASSERT_EQ(FKUser::sharedInstance()->address()->mobile(), kPhone);

    auto confirm = buyNow();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(addressRow(), "李小莫");
    std::string shown;
    auto placed = submitCashOnDelivery(shown);
    ASSERT_TRUE(placed) << shown;
    EXPECT_EQ(placed->address.name, "李小莫");
    EXPECT_EQ(placed->address.phone, "15900001111");
}

struct ListChange {
    const char* what;
    bool fromConfirm;     // the list opened from confirm order's address row, else before it
    long card;            // 0 王小维 (the default), 2 李小莫 (chosen on confirm order first)
    bool remove;          // deleted, else its receiver renamed with "二" appended
    bool turnDefault;     // the rename also turns the default switch off
    const char* shown;    // confirm order's address row afterwards
    const char* ordered;  // the receiver of the cash-on-delivery order placed, or none placed
};

void PrintTo(const ListChange& change, std::ostream* out) { *out << change.what; }

class ConfirmOrderAfterListChange : public AddressAtCheckoutTest, public ::testing::WithParamInterface<ListChange> {};

TEST_P(ConfirmOrderAfterListChange, ShowsTheAddressAsItNowStandsAndOrdersOnlyThere) {
    const ListChange& c = GetParam();
    std::shared_ptr<VLConfirmOrderBoard> confirm;
    std::shared_ptr<VLAddressBoard> list;
    auto openFromConfirm = [&](const std::string& row) {
        tapText("收货人：" + row);
        list = top<VLAddressBoard>();
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitFor([&] { return list->nodes().size() == 3 && !ProgressHUD::isVisible(); }));
        host.advance(0.5);
    };
    if (c.fromConfirm) {
        confirm = buyNow();
        ASSERT_TRUE(confirm);
        if (c.card == 2) {
            openFromConfirm("王小维");
            ASSERT_TRUE(driver.tap(driver.findByText("李小莫")));
            host.advance(1);
            ASSERT_EQ(addressRow(), "李小莫");
        }
        openFromConfirm(c.card == 0 ? "王小维" : "李小莫");
    } else {
        list = openList(3);
    }
    ASSERT_TRUE(list);
    const std::string renamed = list->nodes()[c.card]->name() + "二";
    if (c.remove) deleteCard(list, c.card);
    else renameCard(list, c.card, renamed, c.turnDefault);
    if (HasFatalFailure()) return;
    back();  // without choosing
    if (!c.fromConfirm) confirm = buyNow();
    ASSERT_TRUE(confirm);
    ASSERT_EQ(top<VLConfirmOrderBoard>(), confirm);
    EXPECT_EQ(addressRow(), c.shown);

    std::string shown;
    auto placed = submitCashOnDelivery(shown);
    if (!c.ordered) {
        EXPECT_FALSE(placed);
        EXPECT_EQ(shown, "请选择收货地址！");
        EXPECT_EQ(requestsTo("/Order/OrderSubmitV2"), 0);
        return;
    }
    ASSERT_TRUE(placed) << shown;
    EXPECT_EQ(placed->address.name, c.ordered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmOrderAfterListChange,
    ::testing::Values(
        ListChange{"DefaultDeletedFromConfirmOrdersList", true, 0, true, false, "请选择收货地址", nullptr},
        ListChange{"DefaultRenamedFromConfirmOrdersList", true, 0, false, false, "王小维二", "王小维二"},
        ListChange{"DefaultRenamedAndNoLongerDefault", false, 0, false, true, "王小维二", "王小维二"},
        ListChange{"ChosenAddressRenamed", true, 2, false, false, "李小莫二", "李小莫二"},
        ListChange{"ChosenAddressDeletedGivesWayToTheDefault", true, 2, true, false, "王小维", "王小维"}),
    [](const ::testing::TestParamInfo<ListChange>& info) { return std::string(info.param.what); });

}  // namespace
