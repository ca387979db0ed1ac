/*
 * Builds and runs the bottom action sheet. The init functions create the sheet under shared
 * ownership and only then call build, because build hands a weak reference of the sheet to each
 * button's handler. build lays the panel out just below the main screen's bottom edge. showInView
 * moves the panel out of sight again, adds the sheet to its host and slides the panel up. A tap
 * goes through buttonAction or cancelAction into dismiss, which slides the panel down and removes
 * the sheet once the slide has finished. Entries are read from buttonAttributes_ by index, and
 * each button's tag carries that index back.
 */
#include "QXControls/Utils/QXImagePicker/QXActionSheet.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "QXControls/Categories/UIColor/UIColor+Expanded.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Grey strip between the last entry and the cancel button, where the panel's own background shows
// through.
constexpr CGFloat kCancelGap = 4;
constexpr CGFloat kSeparatorHeight = 0.6;
constexpr const char* kDefaultTitleColor = "#353535";

// The greys are the single-precision values of n/255, as the sheet has always drawn them.
std::shared_ptr<UIColor> grey(int level) {
    // Example: grey(217) gives about 0.851 in red, green and blue alike, fully opaque.
    CGFloat component = static_cast<float>(level) / 255.0f;
    return UIColor::colorWithRed(component, component, component, 1);
}

// A number as it is, a text by its leading decimal number (0 when it has none).
CGFloat floatValue(const Value& value) {
    double result = 0;
    if (value.isNumber()) {
        result = value.doubleValue();
    } else if (value.isText()) {
        const std::string& text = value.text();
        std::size_t start = 0;
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
        if (start < text.size() && text[start] == '+') ++start;
        // from_chars accepts neither leading blanks nor a '+', hence the two skips above. It stops
        // at the first character that cannot continue the number, so " +16.5pt" yields 16.5. When
        // there is no number at all it leaves result at 0, and a negative such as "-3" is turned
        // into 0 by the check below.
        std::from_chars(text.data() + start, text.data() + text.size(), result);
    }
    // A size the font cannot take falls back to none at all.
    return std::isfinite(result) && result > 0 ? static_cast<CGFloat>(static_cast<float>(result)) : 0;
}

// Entry and cancel buttons both use this white custom button, so the grey gap between them stays
// visible.
std::shared_ptr<UIButton> whiteButton(CGRect frame) {
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setBackgroundColor(UIColor::whiteColor());
    return button;
}

}  // namespace

// Anything that is not an array counts as no entries, which leaves only the cancel button on a
// 48-point panel. The sheet must already be shared before build, since build takes a weak
// reference to it.
std::shared_ptr<QXActionSheet> QXActionSheet::initWithButtonAttributes(const Value& buttonAttributes) {
    auto sheet = std::make_shared<QXActionSheet>();
    sheet->buttonAttributes_ = buttonAttributes.isArray() ? buttonAttributes : Value::array();
    sheet->build();
    return sheet;
}

// Each title becomes an attribute dictionary with the default colour text and the font text "16",
// which floatValue reads as 16 points.
std::shared_ptr<QXActionSheet> QXActionSheet::initWithButtonTitles(const std::vector<std::string>& titles) {
    std::vector<Value> attributes;
    attributes.reserve(titles.size());
    for (const auto& title : titles)
        attributes.push_back(Value::dictionary({{"title", title}, {"color", kDefaultTitleColor}, {"font", "16"}}));
    return initWithButtonAttributes(Value::array(std::move(attributes)));
}

// Hairline in grey level 217; entries put it along their bottom edge, the cancel button along its
// top edge.
std::shared_ptr<UIView> QXActionSheet::makeSeparator(CGRect frame) const {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(grey(217));
    return line;
}

void QXActionSheet::build() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGFloat width = screen.size.width, height = screen.size.height;
    long count = static_cast<long>(buttonAttributes_.count());
    setFrame(screen);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.3));

    // The panel holds one row per entry, plus the cancel row and the gap: with 2 entries, 44×2 +
    // 44 + 4 = 136. It starts at y = screen height, just below the visible area.
    actionContainer_ = std::make_shared<UIView>(
        CGRectMake(0, height, width, kButtonHeight * static_cast<CGFloat>(count) + kButtonHeight + kCancelGap));
    actionContainer_->setBackgroundColor(grey(245));
    addSubview(actionContainer_);

    // Handlers hold the sheet only weakly, so the buttons the sheet owns through its panel do not
    // keep it alive. A tap after the sheet is gone does nothing.
    std::weak_ptr<QXActionSheet> weakSelf = sharedAs<QXActionSheet>();
    for (long i = 0; i < count; ++i) {
        // Entries stack from the top: entry i spans y = 44·i to 44·(i+1).
        Value attributes = buttonAttributes_[static_cast<std::size_t>(i)];
        auto button = whiteButton(CGRectMake(0, kButtonHeight * static_cast<CGFloat>(i), width, kButtonHeight));
        // The tag is 6878 + i; buttonAction subtracts kFirstButtonTag to get i back.
        button->setTag(kFirstButtonTag + i);
        button->setTitle(attributes["title"].text());
        // A missing or unreadable colour keeps the button's own title colour.
        if (auto color = colorWithString(attributes["color"].text())) button->setTitleColor(color);
        // A font entry that floatValue cannot read arrives here as size 0.
        button->titleLabel()->setFont(UIFont::systemFontOfSize(floatValue(attributes["font"])));
        button->addTarget(this, [weakSelf](UIControl& sender) {
            if (auto sheet = weakSelf.lock()) sheet->buttonAction(sender);
        }, UIControlEventTouchUpInside);
        // The separator fills the last 0.6 points of the row: y = 44 − 0.6 = 43.4.
        button->addSubview(makeSeparator(CGRectMake(0, kButtonHeight - kSeparatorHeight, width, kSeparatorHeight)));
        actionContainer_->addSubview(button);
    }

    // Cancel sits below the entries after the gap: with 2 entries it starts at y = 88 + 4 = 92 and
    // ends at the panel height of 136.
    auto cancel = whiteButton(
        CGRectMake(0, kButtonHeight * static_cast<CGFloat>(count) + kCancelGap, width, kButtonHeight));
    cancel->setTitle("取消");
    cancel->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    cancel->setTitleColor(grey(53));
    cancel->addTarget(this, [weakSelf](UIControl& sender) {
        if (auto sheet = weakSelf.lock()) sheet->cancelAction(sender);
    }, UIControlEventTouchUpInside);
    cancel->addSubview(makeSeparator(CGRectMake(0, 0, width, kSeparatorHeight)));
    actionContainer_->addSubview(cancel);
}

std::string QXActionSheet::buttonTitleAtIndex(long index) const {
    // A negative index answers empty; any other index is looked up in the attribute array as it
    // is.
    if (index < 0) return {};
    return buttonAttributes_[static_cast<std::size_t>(index)]["title"].text();
}

void QXActionSheet::showInView(const std::shared_ptr<UIView>& view) {
    std::shared_ptr<UIView> host = view;
    // With no view given, the key window hosts the sheet; with neither, nothing is shown.
    if (!host) host = UIApplication::sharedApplication()->keyWindow();
    if (!host) return;
    // The sheet takes the host's size, which may differ from the main screen it was built for;
    // only the panel's y is worked out again from it.
    setFrame(host->bounds());
    CGFloat sheetHeight = bounds().size.height;
    auto panel = actionContainer_;
    if (panel) {
        CGRect out = panel->frame();
        out.origin.y = sheetHeight;  // out of sight, also when shown again
        panel->setFrame(out);
    }
    host->addSubview(sharedAs<QXActionSheet>());
    if (!panel) return;
    // The panel comes to rest against the host's bottom edge: in a 667-high host, a 136-high panel
    // ends at y = 531.
    UIView::animateWithDuration(kSlideDuration, [panel, sheetHeight] {
        CGRect in = panel->frame();
        in.origin.y = sheetHeight - in.size.height;
        panel->setFrame(in);
    });
}

void QXActionSheet::dismiss() {
    auto self = sharedAs<QXActionSheet>();
    auto panel = actionContainer_;
    CGFloat sheetHeight = bounds().size.height;
    // The sheet keeps itself alive until the slide is over, whoever else lets go of it.
    UIView::animateWithDuration(
        kSlideDuration,
        [panel, sheetHeight] {
            if (!panel) return;
            CGRect out = panel->frame();
            out.origin.y = sheetHeight;
            panel->setFrame(out);
        },
        [self](bool finished) {
            // Only a completed slide takes the sheet out of its host.
            if (finished) self->removeFromSuperview();
        });
}

void QXActionSheet::buttonAction(UIControl& sender) {
    // Example: tag 6879 gives index 1.
    long index = sender.tag() - kFirstButtonTag;
    // A copy, so a block that sets another block does not end itself while it runs.
    if (auto block = clickedButtonBlock_) block(index);
    // The block runs first; the sheet then slides away whatever the block did.
    dismiss();
}

void QXActionSheet::cancelAction(UIControl&) { dismiss(); }
