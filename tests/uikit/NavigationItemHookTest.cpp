/*
 * Checks that exchanging the navigation item's single left-item setter through its hook table
 * changes what the plain setter stores, leaves the animated overload alone, and is undone by
 * restore. SetUp captures both current implementations before the exchange, so the replacement
 * calls them directly instead of reaching itself again.
 */
#include <gtest/gtest.h>

#include "uikit/UINavigationItem.h"
#include "uikit/UIView.h"

namespace {

std::shared_ptr<UIBarButtonItem> spacer() {
    auto item = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::FixedSpace, {});
    // The spacer's width is negative; the test reads this -15 back through the single getter.
    item->setWidth(-15);
    return item;
}

// What a framework installs when it loads: a spacer ahead of every left item, reaching the
// platform's own setters through the implementations it replaced.
class SpacerHook : public ::testing::Test {
protected:
    void SetUp() override {
        auto& hooks = UINavigationItem::hooks();
        auto ownSingle = hooks.setLeftBarButtonItem.current();
        auto ownList = hooks.setLeftBarButtonItems.current();
        // A null item clears both the list and the single slot. Any other item is stored as a
        // two-item list, with a fresh spacer first and the single slot nulled.
        hooks.setLeftBarButtonItem.exchange([ownSingle, ownList](UINavigationItem& ni, std::shared_ptr<UIBarButtonItem> item) {
            if (!item) {
                ownList(ni, {});
                ownSingle(ni, nullptr);
                return;
            }
            ownSingle(ni, nullptr);
            ownList(ni, {spacer(), item});
        });
    }
    // Both hooks are restored so no replacement carries into later tests.
    void TearDown() override {
        UINavigationItem::hooks().setLeftBarButtonItem.restore();
        UINavigationItem::hooks().setLeftBarButtonItems.restore();
    }
};

TEST_F(SpacerHook, SettersGoThroughTheHookAndAnimatedOnesDoNot) {
    UINavigationItem ni("标题");
    auto back = UIBarButtonItem::initWithCustomView(std::make_shared<UIView>());
    ni.setLeftBarButtonItem(back);
    ASSERT_EQ(ni.leftBarButtonItems().size(), 2u);
    EXPECT_EQ(ni.leftBarButtonItem()->width(), -15);  // the single getter reads the first: the spacer
    EXPECT_EQ(ni.leftBarButtonItems()[1], back);
    ni.setLeftBarButtonItem(nullptr);
    EXPECT_TRUE(ni.leftBarButtonItems().empty());
    // The animated overload does not go through the hook, so the list holds only back.
    ni.setLeftBarButtonItem(back, true);
    EXPECT_EQ(ni.leftBarButtonItems(), UIBarButtonItems{back});
    EXPECT_TRUE(UINavigationItem::hooks().setLeftBarButtonItem.isReplaced());
    // After restore, the plain setter stores the item alone again.
    UINavigationItem::hooks().setLeftBarButtonItem.restore();
    ni.setLeftBarButtonItem(back);
    EXPECT_EQ(ni.leftBarButtonItems(), UIBarButtonItems{back});
}

}  // namespace
