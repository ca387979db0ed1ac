/*
 * Tests UIView categories for visibility, removing subviews, recursive search and walks up and
 * down the tree, switching controls on and off, and a background image view. Each view is named
 * through its accessibility label, so results and visit order can be compared as strings. A null
 * result reads as "nil".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXControls/Categories/UIView/UIView+Background.h"
#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "QXControls/Categories/UIView/UIView+Recursion.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/text/UITextField.h"
#include "uikit/text/UITextView.h"

namespace {

// Builds a 100x100 view labelled for identification, adding the children in the given order.
std::shared_ptr<UIView> named(const std::string& name, std::vector<std::shared_ptr<UIView>> children = {}) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    view->setAccessibilityLabel(name);
    for (auto& child : children) view->addSubview(child);
    return view;
}

// Maps a null view to "nil" so expected results can all be strings.
std::string nameOf(const std::shared_ptr<UIView>& view) { return view ? view->accessibilityLabel() : "nil"; }

}  // namespace

TEST(ViewManipulation, VisibleAndRemoveAllSubviews) {
    auto root = named("root", {named("a"), named("b")});
    // visible is the inverse of the hidden flag.
    EXPECT_TRUE(visible(*root));
    setVisible(*root, false);
    EXPECT_TRUE(root->isHidden());
    EXPECT_FALSE(visible(*root));

    auto first = root->subviews()[0];
    removeAllSubviews(*root);
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_EQ(first->superview(), nullptr);
    // Calling it on a view with no subviews changes nothing.
    removeAllSubviews(*root);  // nothing left: nothing happens
    EXPECT_TRUE(root->subviews().empty());
}

TEST(ViewRecursion, FindViewRecursively) {
    // root: container(label, other), leaf, later
    auto root = named("root", {named("container", {named("label"), named("other")}), named("leaf"), named("later")});
    struct Case {
        const char* what;
        std::string descendInto, stopAt;
        std::string expected;
    };
    // Returning true for a view commits the search to that view's subviews, so descending into
    // "leaf", which has none, ends with nothing and never reaches "later". A view that is not
    // descended into hides its children, so "label" is missed unless "container" is entered.
    const Case cases[] = {
        {"descend then stop inside", "container", "label", "label"},
        {"stop at a direct subview", "", "leaf", "leaf"},
        {"descending into a leaf ends with nothing", "leaf", "later", "nil"},
        {"nothing matches", "", "", "nil"},
        {"a stop inside a view not descended into is never seen", "", "label", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting *stop ends the search with the view just seen; the return value chooses whether
        // to go into its subviews.
        auto found = findViewRecursively(*root, [&](UIView& view, bool* stop) {
            if (view.accessibilityLabel() == c.stopAt) *stop = true;
            return view.accessibilityLabel() == c.descendInto;
        });
        EXPECT_EQ(nameOf(found), c.expected);
    }
}

TEST(ViewRecursion, WalksDownAndUp) {
    auto root = named("root", {named("a", {named("a1"), named("a2")}), named("b")});
    std::vector<std::string> order;
    runBlockOnAllSubviews(*root, [&](UIView& v) { order.push_back(v.accessibilityLabel()); });
    // The walk is pre-order and includes the starting view: root, a, a's children, then b.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));

    order.clear();
    runBlockOnAllSuperviews(*root->subviews()[0]->subviews()[1], [&](UIView& v) { order.push_back(v.accessibilityLabel()); });
    // The walk up starts at the view itself and ends at the root; a lone view visits only itself.
    EXPECT_EQ(order, (std::vector<std::string>{"a2", "a", "root"}));

    order.clear();
    auto lone = named("lone");
    runBlockOnAllSuperviews(*lone, [&](UIView& v) { order.push_back(v.accessibilityLabel()); });
    EXPECT_EQ(order, (std::vector<std::string>{"lone"}));
}

TEST(ViewRecursion, SwitchesControlsInTheTree) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 40, 20));
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 40, 20));
    auto textView = std::make_shared<UITextView>(CGRectMake(0, 0, 40, 20));
    auto root = named("root", {button, named("box", {field, textView})});
    // Disabling reaches controls nested in "box"; the text view loses editability rather than an
    // enabled flag.
    disableAllControlsInViewHierarchy(*root);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(field->isEnabled());  // a text field is a control
    EXPECT_FALSE(textView->isEditable());
    enableAllControlsInViewHierarchy(*root);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(textView->isEditable());
}

TEST(ViewBackground, ImageViewAtTheBack) {
    auto view = named("root", {named("content")});
    // Asking for the image when none is set creates an image view at index 0 as a side effect. It
    // covers the bounds and resizes with flexible width and height.
    EXPECT_EQ(backgroundImage(*view), nullptr);
    ASSERT_EQ(view->subviews().size(), 2u);
    auto imageView = std::dynamic_pointer_cast<UIImageView>(view->subviews().front());
    ASSERT_NE(imageView, nullptr);
    EXPECT_EQ(imageView->frame(), view->bounds());
    EXPECT_EQ(imageView->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    auto image = UIImage::placeholderImage("bg", CGSizeMake(10, 10));
    view->setBounds(CGRectMake(0, 0, 200, 50));
    setBackgroundImage(*view, image);
    // The image view is found again rather than a second one added, and its frame follows the new
    // 200x50 bounds.
    EXPECT_EQ(backgroundImageView(*view), imageView);  // found again, not made anew
    EXPECT_EQ(imageView->image(), image);
    EXPECT_EQ(imageView->frame(), view->bounds());

    // A null image clears the image view and removes it, leaving only the content view.
    setBackgroundImage(*view, nullptr);
    EXPECT_EQ(imageView->image(), nullptr);
    EXPECT_EQ(imageView->superview(), nullptr);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST(ViewBackground, UsesAnImageViewThatIsAlreadyThere) {
    auto shown = std::make_shared<UIImageView>(UIImage::placeholderImage("content", CGSizeMake(5, 5)));
    auto view = named("root", {named("first"), shown});
    auto background = UIImage::placeholderImage("bg", CGSizeMake(10, 10));
    // An image view already among the subviews is reused even though it is not first, so no view
    // is added.
    setBackgroundImage(*view, background);
    EXPECT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(shown->image(), background);
}
