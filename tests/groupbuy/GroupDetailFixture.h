#pragma once
// A group buy's page against the demo shop, whose clock moves with the app's. The demo's
// next group buy (GB010) opens 90 s after the test's start; GB001 collects assists (2 of
// 5); GB002 is formed (3 of 3). Each group-buy goods has options.

#include <atomic>

#include "../orders/SignedInFixture.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetailBoard.h"
#include "uikit/UIButton.h"

class GroupDetailTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        shopNow = server->state().groupBuys.find("GB010")->beginTime - 90;
        server->state().setClock([this] { return shopNow.load(); });
    }
    // Both clocks on by whole seconds, one step at a time.
    void advance(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            shopNow += 1;
            host.advance(1.0);
        }
    }
    // Both clocks on to the shop's time, at once.
    void moveClocksTo(std::int64_t shopTime) {
        auto ahead = shopTime - shopNow.load();
        shopNow = shopTime;
        if (ahead > 0) host.advance(static_cast<double>(ahead));
    }
    // Opens the group buy's page the way the list does, and waits for its goods.
    std::shared_ptr<VLGroupBuyDetailBoard> openDetail(const std::string& groupID) {
        auto list = std::make_shared<VLGroupBuyBoard>();
        nav->pushViewController(list, false);
        host.runPending();
        list->getGroupBuyDetailsWith(groupID);
        return waitForDetail();
    }
    std::shared_ptr<VLGroupBuyDetailBoard> waitForDetail() {
        EXPECT_TRUE(waitFor([&] {
            auto page = top<VLGroupBuyDetailBoard>();
            return page && !page->shop()->name.empty() && !page->commentArray().empty();
        }));
        host.advance(0.5);
        return top<VLGroupBuyDetailBoard>();
    }
    void tap(const std::shared_ptr<UIView>& view) { SignedInTest::tap(view, 0.05); }
    static std::string title(const std::shared_ptr<UIButton>& button) {
        return button->titleForState(UIControlStateNormal);
    }
    static std::string stateTitles(const std::shared_ptr<VLGroupBuyDetailBoard>& page) {
        return title(page->barButton(2)) + "|" + title(page->barButton(3));
    }

    std::atomic<std::int64_t> shopNow{0};
};
