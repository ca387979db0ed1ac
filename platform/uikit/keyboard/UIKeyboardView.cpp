/*
 * Builds the keyboard's key buttons in rows for an input's keyboard type and return key type, and
 * lays them out over the bottom kKeysHeight points of the view. configure discards the old buttons
 * and makes new ones only when the traits change. Each button's touch-up asks the shared keyboard
 * for its current input at tap time, then either deletes backward or inserts the button's string.
 * layoutSubviews splits each row's width among its keys by weight, so the wide keys are marked by
 * tag when configure makes them.
 */
#include "uikit/keyboard/UIKeyboardView.h"

#include "foundation/Sandbox.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/TextEditing.h"
#include "uikit/text/UIKeyInput.h"

namespace {

// The delete key's typed string: typeKey checks for it to call deleteBackward instead of
// inserting, and makeKey checks for it to pick the accessibility label.
constexpr const char* kDelete = "\b";
constexpr const char* kReturn = "\n";
constexpr CGFloat kKeyGap = 6;
constexpr CGFloat kKeyHeight = 42;

// These three types get a three-column digit pad with no space or return key.
bool isPad(UIKeyboardType type) {
    return type == UIKeyboardType::NumberPad || type == UIKeyboardType::PhonePad || type == UIKeyboardType::DecimalPad;
}

// A key's share of its row's width.
CGFloat weightOf(const UIButton& key) {
    // Tags are set in configure; any untagged key weighs 1. For example, the default bottom row is
    // space 5 plus return 2.5, a total weight of 7.5.
    switch (key.tag()) {
    case 1: return 1.5;  // delete
    case 2: return 2.5;  // return
    case 3: return 5;    // space
    default: return 1;
    }
}

// The delete key's picture, from the platform's own bundle among the app's resources.
std::shared_ptr<UIImage> deleteKeyImage() {
    // deleteKey treats a null result as no picture and gives the key a word title instead.
    return UIImage::imageWithContentsOfFile(Sandbox::resourcePath() + "/UIKit.bundle/keyboard_delete.svg");
}

// The input is looked up on every tap rather than captured, so keys follow the current input, and
// a tap does nothing while the keyboard reports no input (hidden or stale).
void typeKey(const std::string& types) {
    UIKeyInput* input = UIKeyboard::shared().input();
    if (!input) return;
    if (types == kDelete) input->deleteBackward();
    else input->insertText(types);
}

}  // namespace

UIKeyboardView::UIKeyboardView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::colorWithRed(209 / 255.0, 212 / 255.0, 217 / 255.0, 1));
}

// Three return key types share the search title; Default and any type not listed fall through to
// the last return.
std::string UIKeyboardView::returnKeyTitle(UIReturnKeyType type) {
    switch (type) {
    case UIReturnKeyType::Go: return "前往";
    case UIReturnKeyType::Google:
    case UIReturnKeyType::Yahoo:
    case UIReturnKeyType::Search: return "搜索";
    case UIReturnKeyType::Join: return "加入";
    case UIReturnKeyType::Next: return "下一项";
    case UIReturnKeyType::Route: return "路线";
    case UIReturnKeyType::Send: return "发送";
    case UIReturnKeyType::Done: return "完成";
    case UIReturnKeyType::EmergencyCall: return "紧急呼叫";
    case UIReturnKeyType::Default: break;
    }
    return "换行";
}

// The button joins the view at once, so the caller must keep it in rows_ for configure to remove
// it later. special picks the smaller font and the darker face.
std::shared_ptr<UIButton> UIKeyboardView::makeKey(const std::string& title, const std::string& types, bool special) {
    auto key = std::make_shared<UIButton>();
    key->setTitle(title);
    key->setTitleColor(UIColor::blackColor());
    key->titleLabel()->setFont(UIFont::systemFontOfSize(special ? 15 : 20));
    key->setBackgroundColor(special ? UIColor::colorWithRed(172 / 255.0, 179 / 255.0, 188 / 255.0, 1)
                                    : UIColor::whiteColor());
    key->layer()->setCornerRadius(5);
    key->setAccessibilityLabel(types == kDelete ? "删除" : title);
    key->addTarget(this, [types](UIControl&) { typeKey(types); }, UIControlEventTouchUpInside);
    addSubview(key);
    return key;
}

void UIKeyboardView::configure(UIKeyboardType type, UIReturnKeyType returnKey) {
    // configured_ makes the first call build keys even when the traits equal the defaults; later
    // calls with the same traits keep the existing buttons.
    if (configured_ && type == type_ && returnKey == returnKey_) return;
    configured_ = true;
    type_ = type;
    returnKey_ = returnKey;
    // The old buttons leave the view before rows_ is cleared, so none stay on screen.
    for (auto& row : rows_)
        for (auto& key : row) key->removeFromSuperview();
    rows_.clear();

    auto charactersRow = [&](const std::string& keys) {
        std::vector<std::shared_ptr<UIButton>> row;
        // Each character becomes both the key's title and the text it types.
        for (auto& c : TextEditing::characters(keys)) row.push_back(makeKey(c, c, false));
        return row;
    };
    auto deleteKey = [&] {
        // Drawn as a picture: the faces the app ships have no delete sign. Without the
        // picture the key says what it does in words.
        auto image = deleteKeyImage();
        auto key = makeKey(image ? "" : "删除", kDelete, true);
        key->setImage(image);
        key->setTag(1);
        return key;
    };
    // For example, NumberPad's last row is "0" alone, so a blank disabled key goes first and
    // delete last: three keys, like the digit rows, with 0 in the middle column. DecimalPad's ".0"
    // already gives two keys.
    if (isPad(type)) {
        rows_ = {charactersRow("123"), charactersRow("456"), charactersRow("789")};
        auto last = charactersRow(type == UIKeyboardType::DecimalPad ? ".0" : "0");
        if (last.size() == 1) {
            auto blank = makeKey("", "", true);
            blank->setUserInteractionEnabled(false);
            last.insert(last.begin(), blank);
        }
        last.push_back(deleteKey());
        rows_.push_back(last);
    } else {
        if (type == UIKeyboardType::NumbersAndPunctuation)
            rows_ = {charactersRow("1234567890"), charactersRow("-/:;()$&@\""), charactersRow(".,?!'")};
        else
            rows_ = {charactersRow("qwertyuiop"), charactersRow("asdfghjkl"), charactersRow("zxcvbnm")};
        // Delete ends the last character row; the bottom row holds space and return, plus extras
        // for email and URL.
        rows_.back().push_back(deleteKey());
        std::vector<std::shared_ptr<UIButton>> bottom;
        if (type == UIKeyboardType::EmailAddress) bottom.push_back(makeKey("@", "@", false));
        if (type == UIKeyboardType::URL) bottom.push_back(makeKey("/", "/", false));
        auto space = makeKey("空格", " ", false);
        space->setTag(3);
        bottom.push_back(space);
        if (type == UIKeyboardType::EmailAddress || type == UIKeyboardType::URL)
            bottom.push_back(makeKey(".", ".", false));
        auto ret = makeKey(returnKeyTitle(returnKey), kReturn, true);
        ret->setTag(2);
        bottom.push_back(ret);
        rows_.push_back(bottom);
    }
    // Frames are set only in layoutSubviews.
    setNeedsLayout();
}

void UIKeyboardView::layoutSubviews() {
    CGRect b = bounds();
    // The keys fill the bottom kKeysHeight points, and the strip above them stays empty. For
    // example, a height of 258 gives top 42.
    CGFloat top = b.size.height - UIKeyboard::kKeysHeight;
    // For four rows, each row is 216 / 4 = 54 points tall. An empty rows_ is guarded to avoid
    // dividing by zero.
    CGFloat rowHeight = UIKeyboard::kKeysHeight / CGFloat(rows_.empty() ? 1 : rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        auto& row = rows_[r];
        CGFloat weights = 0;
        for (auto& key : row) weights += weightOf(*key);
        // The gaps number one more than the keys. For example, at width 320 the ten-key qwerty row
        // gives (320 - 66) / 10 = 25.4 points per unit.
        CGFloat unit = (b.size.width - kKeyGap * CGFloat(row.size() + 1)) / (weights > 0 ? weights : 1);
        CGFloat x = kKeyGap;
        // Keys are min(42, rowHeight - 4) tall and centred in their row. With rows of 54 that is
        // 42, starting 6 points down.
        CGFloat y = top + CGFloat(r) * rowHeight + (rowHeight - std::min(kKeyHeight, rowHeight - 4)) / 2;
        for (auto& key : row) {
            CGFloat w = unit * weightOf(*key);
            key->setFrame(CGRectMake(x, y, w, std::min(kKeyHeight, rowHeight - 4)));
            x += w + kKeyGap;
        }
    }
}
