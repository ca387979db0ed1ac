/*
 * Builds and lays out the panel shared by alerts and action sheets. The constructor makes a label
 * for each non-empty title or message, styles any text fields, and makes one button per entry;
 * each button's tap calls the shared tap function with that entry's index. Alerts put everything
 * on the panel itself. Sheets put the labels and ordinary entries in a rounded main block, and
 * cancel entries in a separate block. arrange must run after construction and again whenever the
 * screen size changes: it drops the previous hairlines, places every piece and answers the size
 * the owner should give the panel.
 */
#include "uikit/alerts/AlertPanel.h"

#include <algorithm>

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/text/UITextField.h"

namespace {

constexpr CGFloat kAlertButtonHeight = 44;
constexpr CGFloat kSheetButtonHeight = 57;
constexpr CGFloat kSheetMargin = 8;
constexpr CGFloat kFieldHeight = 26;

// Title colour of ordinary buttons; destructive buttons take their own colour in the constructor.
std::shared_ptr<UIColor> tint() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }
// Shared by the hairlines between buttons and the text field borders.
std::shared_ptr<UIColor> lineColor() { return UIColor::colorWithRed(219 / 255.0, 219 / 255.0, 223 / 255.0, 1); }

// No panel is taller than the screen, and a screen of 13-point text holds well under
// this many characters; laying out more would only cost time (a hostile text of a
// hundred thousand characters would hold the main thread for minutes).
constexpr std::size_t kMaxShownBytes = 4096;

// Text up to the byte limit comes back unchanged; longer text is cut there and gets an ellipsis.
// The cut steps back over UTF-8 continuation bytes (10xxxxxx) so it falls at the start of a
// character, which is then left out whole: if one four-byte character spans bytes 4094 to 4097,
// cut stops at 4094 and none of that character is kept.
std::string shownPart(const std::string& text) {
    if (text.size() <= kMaxShownBytes) return text;
    std::size_t cut = kMaxShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "\u2026";
}

std::shared_ptr<UILabel> makeAlertLabel(const std::string& text, std::shared_ptr<UIFont> font,
                                   std::shared_ptr<UIColor> color) {
    // Empty text gives nullptr, so a panel without a title or message has no label for it and
    // layout takes no room for it.
    if (text.empty()) return nullptr;
    auto label = std::make_shared<UILabel>();
    label->setText(shownPart(text));
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    label->setTextAlignment(NSTextAlignmentCenter);
    // Zero lines lets the label wrap as far as it needs; placeLabel then caps the height.
    label->setNumberOfLines(0);
    return label;
}

// The tallest a message may stand, so that a panel with its buttons fits a phone's screen.
constexpr CGFloat kMaxMessageHeight = 360;

// Places a label across the width at y, no taller than the limit (what is beyond it is
// cut); answers the y below it.
CGFloat placeLabel(const std::shared_ptr<UIView>& view, CGFloat x, CGFloat y, CGFloat width,
                   CGFloat maxHeight = kMaxMessageHeight) {
    // A missing label takes no room: y comes back unchanged.
    if (!view) return y;
    // Asking with height 0 leaves the height free, so the answer is the height the wrapped text
    // needs at this width.
    CGSize size = view->sizeThatFits({width, 0});
    CGFloat height = std::min(size.height, maxHeight);
    view->setFrame(CGRectMake(x, y, width, height));
    // Clipping hides the lines beyond a capped height instead of letting them spill over the
    // buttons below.
    view->setClipsToBounds(true);
    return y + height;
}

}  // namespace

AlertPanel::AlertPanel(Kind kind, std::string title, std::string message, std::vector<AlertButton> buttons,
                       std::vector<std::shared_ptr<UITextField>> textFields, Tap tap)
    : kind_(kind), buttons_(std::move(buttons)), textFields_(std::move(textFields)) {
    bool alert = kind == Kind::Alert;
    // Alerts draw their own translucent background; sheets stay clear so the gap between the main
    // and cancel blocks shows what lies behind.
    setBackgroundColor(alert ? UIColor::colorWithWhite(1, 0.97) : nullptr);
    setOpaque(false);
    if (alert) {
        layer()->setCornerRadius(13);
        setClipsToBounds(true);
        titleLabel_ = makeAlertLabel(title, UIFont::boldSystemFontOfSize(17), UIColor::blackColor());
        messageLabel_ = makeAlertLabel(message, UIFont::systemFontOfSize(13), UIColor::blackColor());
    } else {
        auto grey = UIColor::colorWithWhite(0.56, 1);
        titleLabel_ = makeAlertLabel(title, UIFont::boldSystemFontOfSize(13), grey);
        messageLabel_ = makeAlertLabel(message, UIFont::systemFontOfSize(13), grey);
        auto block = [] {
            auto v = std::make_shared<UIView>();
            v->setBackgroundColor(UIColor::colorWithWhite(1, 0.97));
            v->layer()->setCornerRadius(13);
            v->setClipsToBounds(true);
            return v;
        };
        mainBlock_ = block();
        addSubview(mainBlock_);
        // The cancel block exists only when some button has the cancel style; arrangeSheet skips
        // it when it is null.
        if (std::any_of(buttons_.begin(), buttons_.end(), [](auto& s) { return s.style == AlertButtonStyle::Cancel; })) {
            cancelBlock_ = block();
            addSubview(cancelBlock_);
        }
    }
    // Labels go on the panel for alerts and inside the main block for sheets, so sheet label
    // frames are in the block's coordinates.
    UIView& header = alert ? *this : *mainBlock_;
    if (titleLabel_) header.addSubview(titleLabel_);
    if (messageLabel_) header.addSubview(messageLabel_);
    for (auto& field : textFields_) {
        field->setFont(UIFont::systemFontOfSize(13));
        field->setBackgroundColor(UIColor::whiteColor());
        field->layer()->setBorderWidth(0.5);
        field->layer()->setBorderColor(lineColor());
        // An empty 4-point left view, always shown, keeps the typed text off the field's border.
        field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 4, kFieldHeight)));
        field->setLeftViewMode(UITextFieldViewMode::Always);
        addSubview(field);
    }
    // The tap is moved into one holder that every button's closure shares; an empty tap makes
    // every tap do nothing.
    auto shared = std::make_shared<Tap>(std::move(tap));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto& entry = buttons_[i];
        auto button = std::make_shared<UIButton>();
        button->setTitle(entry.title);
        button->setTitleColor(entry.style == AlertButtonStyle::Destructive ? UIColor::colorWithRed(1, 59 / 255.0, 48 / 255.0, 1)
                                                                          : tint());
        bool bold = entry.style == AlertButtonStyle::Cancel;
        button->titleLabel()->setFont(bold ? UIFont::boldSystemFontOfSize(alert ? 17 : 20)
                                           : UIFont::systemFontOfSize(alert ? 17 : 20));
        button->setBackgroundColor(nullptr);
        // Each closure captures its own i, so a tap reports the entry's position in the buttons
        // given, wherever layout puts the button.
        button->addTarget(this, [shared, i](UIControl&) { if (*shared) (*shared)(i); }, UIControlEventTouchUpInside);
        if (alert) addSubview(button);
        else (entry.style == AlertButtonStyle::Cancel ? cancelBlock_ : mainBlock_)->addSubview(button);
        // buttonViews_ runs parallel to buttons_: the same index names an entry and its button.
        buttonViews_.push_back(button);
    }
}

std::shared_ptr<UIButton> AlertPanel::buttonAtIndex(std::size_t index) const {
    return index < buttonViews_.size() ? buttonViews_[index] : nullptr;
}

// Each hairline is recorded so the next arrange can remove it. The caller adds it to the view it
// belongs in, and touches pass through it.
std::shared_ptr<UIView> AlertPanel::hairline(CGRect frame) {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(lineColor());
    line->setUserInteractionEnabled(false);
    lines_.push_back(line);
    return line;
}

CGSize AlertPanel::arrange(CGSize screen) {
    // Hairlines from an earlier layout go first; otherwise each call would stack another set.
    for (auto& line : lines_) line->removeFromSuperview();
    lines_.clear();
    return kind_ == Kind::Alert ? arrangeAlert() : arrangeSheet(screen);
}

CGSize AlertPanel::arrangeAlert() {
    const CGFloat width = kAlertWidth;
    CGFloat y = 20;
    // Example: 20 of top padding, then labels 238 wide (270 - 32) at x 16; a title 21 high ends at
    // 41, and the message starts 4 lower, at 45.
    y = placeLabel(titleLabel_, 16, y, width - 32);
    if (titleLabel_ && messageLabel_) y += 4;
    y = placeLabel(messageLabel_, 16, y, width - 32);
    for (std::size_t i = 0; i < textFields_.size(); ++i) {
        // The first field sits 16 below the text, later ones 6 apart.
        y += i == 0 ? 16 : 6;
        textFields_[i]->setFrame(CGRectMake(16, y, width - 32, kFieldHeight));
        y += kFieldHeight;
    }
    y += 20;
    // Two buttons stand side by side, the cancel one on the left; more stack with the
    // cancel one at the bottom.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].style != AlertButtonStyle::Cancel) order.push_back(i);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].style == AlertButtonStyle::Cancel) order.insert(buttons_.size() == 2 ? order.begin() : order.end(), i);
    // Two buttons share one row, split at 135 by a vertical hairline; any other count, one or none
    // included, gets a full-width row each, each topped by a hairline.
    if (order.size() == 2) {
        addSubview(hairline(CGRectMake(0, y, width, 0.5)));
        buttonViews_[order[0]]->setFrame(CGRectMake(0, y, width / 2, kAlertButtonHeight));
        buttonViews_[order[1]]->setFrame(CGRectMake(width / 2, y, width / 2, kAlertButtonHeight));
        addSubview(hairline(CGRectMake(width / 2, y, 0.5, kAlertButtonHeight)));
        y += kAlertButtonHeight;
    } else {
        for (std::size_t index : order) {
            addSubview(hairline(CGRectMake(0, y, width, 0.5)));
            buttonViews_[index]->setFrame(CGRectMake(0, y, width, kAlertButtonHeight));
            y += kAlertButtonHeight;
        }
    }
    return {width, y};
}

CGSize AlertPanel::arrangeSheet(CGSize screen) {
    const CGFloat width = screen.width - 2 * kSheetMargin;
    CGFloat y = 0;
    // The header, with 14 above and below it, appears only when there is a title or a message.
    if (titleLabel_ || messageLabel_) {
        y = 14;
        y = placeLabel(titleLabel_, 16, y, width - 32);
        if (titleLabel_ && messageLabel_) y += 4;
        y = placeLabel(messageLabel_, 16, y, width - 32);
        y += 14;
    }
    // Without a header the first entry needs no hairline above it; every later entry gets one at
    // its top edge.
    bool first = y == 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].style == AlertButtonStyle::Cancel) continue;
        if (!first) mainBlock_->addSubview(hairline(CGRectMake(0, y, width, 0.5)));
        first = false;
        buttonViews_[i]->setFrame(CGRectMake(0, y, width, kSheetButtonHeight));
        y += kSheetButtonHeight;
    }
    mainBlock_->setFrame(CGRectMake(kSheetMargin, 0, width, y));
    // A sheet whose only entry is a cancel entry hides the empty main block.
    mainBlock_->setHidden(y == 0);
    CGFloat height = y;
    if (cancelBlock_) {
        // Example on a 375-wide screen: blocks are 359 wide; a header ending at 44 plus two
        // entries of 57 makes the main block 158 tall; the cancel block spans 166 to 223, and the
        // answer is 375 by 231 with the bottom margin.
        if (height > 0) height += kSheetMargin;
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i].style == AlertButtonStyle::Cancel)
                buttonViews_[i]->setFrame(CGRectMake(0, 0, width, kSheetButtonHeight));
        cancelBlock_->setFrame(CGRectMake(kSheetMargin, height, width, kSheetButtonHeight));
        height += kSheetButtonHeight;
    }
    return {screen.width, height + kSheetMargin};
}
