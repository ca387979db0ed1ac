/*
 * Sizes a label to its text and then picks the font. The text is measured once with the label's
 * current font inside the maximum size, and that measured size (raised to the minimum size when
 * one is given) becomes the frame. The font then shrinks one point at a time until the text fits
 * the maximum height at that width, or the minimum font size is reached. The shorter forms only
 * fill in zero sizes and a minimum font size of 12.
 */
#include "QXControls/Categories/UILabel/UILabel+ESAdjustableLabel.h"

#include <algorithm>
#include <limits>

#include "uikit/UIScreen.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"

namespace {

constexpr CGFloat kUnlimited = std::numeric_limits<float>::max();
constexpr CGFloat kScreenMargin = 40;

// The height it returns is the wrapped text's height at the given width.
CGSize measure(const std::string& text, const std::shared_ptr<UIFont>& font, CGSize within) {
    NSTextAttributes attributes;
    attributes.font = font;
    return boundingRectWithSize(text, within, NSStringDrawingUsesLineFragmentOrigin, attributes).size;
}

}  // namespace

void adjustLabelToMaximumSize(UILabel& self, CGSize maximumSize, CGSize minimumSize, int minimumFontSize) {
    self.setNumberOfLines(0);
    self.setLineBreakMode(NSLineBreakByWordWrapping);
    if (maximumSize.height == 0)
        maximumSize = CGSizeMake(UIScreen::mainScreen()->bounds().size.width - kScreenMargin, kUnlimited);

    const std::string& text = self.text();
    auto startFont = self.font();
    // This width stays fixed for every font tried below, so shrinking the font never widens the
    // label.
    CGSize expected = measure(text, startFont, maximumSize);
    if (minimumSize.height != 0) {
        expected.width = std::max(expected.width, minimumSize.width);
        expected.height = std::max(expected.height, minimumSize.height);
    }
    CGRect frame = self.frame();
    // The frame keeps the size measured with the starting font, not the height the chosen font
    // needs.
    frame.size = expected;

    // Each pass tries one size; the last pass is at the minimum (or the starting size
    // alone, when that is already below the minimum).
    std::shared_ptr<UIFont> font;
    CGFloat size = startFont->pointSize();
    CGFloat height = 0;
    // Example: start 17, minimum 12, text fits at 14: fonts 17, 16, 15 and 14 are tried and 14 is
    // kept. If nothing fits, 12 is the last tried (size then reads 11, below the minimum) and is
    // kept although still too tall.
    do {
        font = UIFont::fontWithName(startFont->fontName(), size);
        height = measure(text, font, CGSizeMake(expected.width, kUnlimited)).height;
        size -= 1;
    } while (height > maximumSize.height && size >= minimumFontSize);

    self.setFont(font);
    self.setFrame(frame);
}

void adjustLabelToMaximumSize(UILabel& self, CGSize maximumSize, int minimumFontSize) {
    adjustLabelToMaximumSize(self, maximumSize, CGSizeZero, minimumFontSize);
}

void adjustLabelSizeWithMinimumFontSize(UILabel& self, int minimumFontSize) {
    adjustLabelToMaximumSize(self, CGSizeZero, CGSizeZero, minimumFontSize);
}

void adjustLabel(UILabel& self) { adjustLabelSizeWithMinimumFontSize(self, 12); }
