/*
 * Tests the keyboard observer against the headless keyboard, which appears when the text field is
 * tapped and disappears when it resigns. Each test uses its own observer with owner objects held
 * as shared_ptr and checks which registered blocks run. The cases cover replacing one block of a
 * registration, removal, null owners, released owners, removal during a call and dropping the
 * observer. SetUp and TearDown reset the shared keyboard so no test starts with it shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXControls/Utils/QXKeyboardObserver/QXKeyboardObserver.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIWindow.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

namespace {

// Records one block call; the defaulted == lets whole calls be compared.
struct Call {
    std::string what;
    CGRect end;
    double duration;
    bool operator==(const Call&) const = default;
};

// The field is in the window so a tap can make it first responder and bring up the keyboard.
class KeyboardObserver : public ::testing::Test {
protected:
    void SetUp() override {
        UIKeyboard::shared().reset();
        field->setPlaceholder("搜索");
        host.window()->addSubview(field);
    }
    void TearDown() override {
        // Forcing the responder off first keeps a shown keyboard from carrying into the next test
        // before the reset.
        UIResponder::forceResignFirstResponder();
        UIKeyboard::shared().reset();
    }
    // A block that logs under a name what it is called with.
    QXKeyboardObserver::KeyboardBlock logging(std::string what) {
        // Each call must carry the end frame in its user info, besides passing it as an argument.
        return [this, what](CGRect end, double duration, const Value& userInfo) {
            EXPECT_TRUE(userInfo.contains(UIKeyboardFrameEndUserInfoKey));
            calls.push_back({what, end, duration});
        };
    }
    void showKeyboard() { ASSERT_TRUE(driver.tap(field)); }
    void hideKeyboard() { field->resignFirstResponder(); }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 40));
    // A fresh observer per test, separate from the shared manager, so registrations do not build
    // up across tests.
    std::shared_ptr<QXKeyboardObserver> observer = QXKeyboardObserver::make();
    std::vector<Call> calls;
};

}  // namespace

TEST_F(KeyboardObserver, SharedOneIsMadeOnce) {
    // The shared manager is made once; repeated calls return the same pointer.
    EXPECT_EQ(QXKeyboardObserver::sharedManager(), QXKeyboardObserver::sharedManager());
}

TEST_F(KeyboardObserver, BlocksHearTheKeyboardComeAndGo) {
    auto owner = std::make_shared<int>();
    observer->addKeyboardObserver(owner, logging("show"), logging("hide"));
    showKeyboard();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "show");
    EXPECT_EQ(calls[0].end, UIKeyboard::shared().frame());
    EXPECT_DOUBLE_EQ(calls[0].duration, UIKeyboard::kAnimationDuration);
    // Advancing lets the show animation finish before the hide starts.
    host.advance(1);
    hideKeyboard();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "hide");
    // The hide end frame starts at y 667.
    EXPECT_EQ(calls[1].end.origin.y, 667);
}

// Adding with one empty block replaces only the other block, and removal drops both blocks. A null
// owner is ignored by both add and remove, so nothing registers under "nil".
TEST_F(KeyboardObserver, RegistrationsAndRemovals) {
    struct Case {
        const char* what;
        std::function<void(QXKeyboardObserver&, const std::shared_ptr<int>&)> change;
        std::vector<std::string> expected;  // what runs for a show, then a hide
    };
    const std::vector<Case> cases = {
        {"a later will-show block replaces the first and keeps the will-hide block",
         [this](QXKeyboardObserver& o, auto& owner) { o.addKeyboardObserver(owner, logging("show 2"), {}); },
         {"show 2", "hide"}},
        {"a later will-hide block alone keeps the will-show block",
         [this](QXKeyboardObserver& o, auto& owner) { o.addKeyboardObserver(owner, {}, logging("hide 2")); },
         {"show", "hide 2"}},
        {"removed", [](QXKeyboardObserver& o, auto& owner) { o.removeKeyboardObserver(owner); }, {}},
        {"a missing object changes nothing",
         [this](QXKeyboardObserver& o, auto&) {
             o.addKeyboardObserver(nullptr, logging("nil"), logging("nil"));
             o.removeKeyboardObserver(nullptr);
         },
         {"show", "hide"}},
    };
    // Each case takes a new owner and removes it at the end, so cases do not see each other's
    // blocks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        auto owner = std::make_shared<int>();
        observer->addKeyboardObserver(owner, logging("show"), logging("hide"));
        c.change(*observer, owner);
        showKeyboard();
        host.advance(1);
        hideKeyboard();
        host.advance(1);
        std::vector<std::string> ran;
        for (auto& call : calls) ran.push_back(call.what);
        EXPECT_EQ(ran, c.expected);
        observer->removeKeyboardObserver(owner);
    }
}

// Registrations hold their owner weakly: once `goes` is released, only one will-show block is
// counted and only `stays` is called.
TEST_F(KeyboardObserver, AnObjectThatWentAwayIsNotCalled) {
    auto stays = std::make_shared<int>();
    auto goes = std::make_shared<int>();
    observer->addKeyboardObserver(stays, logging("stays"), {});
    observer->addKeyboardObserver(goes, logging("goes"), {});
    goes.reset();
    EXPECT_EQ(observer->keyboardWillShowBlocks()->count(), 1u);
    // A new object at the same address does not take over the old registration.
    auto newcomer = std::make_shared<int>();
    showKeyboard();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "stays");
}

// The first call removes both owners, and the second block must not run. The call loop therefore
// sees removals made during the loop, and the list ends empty.
TEST_F(KeyboardObserver, ABlockMayRemoveRegistrationsWhileTheyAreCalled) {
    auto first = std::make_shared<int>();
    auto second = std::make_shared<int>();
    int runs = 0;
    auto removeBoth = [&](CGRect, double, const Value&) {
        ++runs;
        observer->removeKeyboardObserver(first);
        observer->removeKeyboardObserver(second);
    };
    observer->addKeyboardObserver(first, removeBoth, {});
    observer->addKeyboardObserver(second, removeBoth, {});
    showKeyboard();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(observer->keyboardWillShowBlocks()->count(), 0u);
}

// Releasing the observer must stop it reacting to later keyboard notifications.
TEST_F(KeyboardObserver, AnObserverThatGoesStopsListening) {
    auto owner = std::make_shared<int>();
    observer->addKeyboardObserver(owner, logging("show"), {});
    observer.reset();
    showKeyboard();
    EXPECT_TRUE(calls.empty());
}
