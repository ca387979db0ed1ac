/*
 * Builds one-line descriptions of views and an indented text dump of a view tree. describeTree
 * starts a depth-first walk in describeInto, which writes one line per view: describeView's text,
 * then flags for hidden, partial alpha, disabled touch and the accessibility identifier.
 * describeView joins the class name, the text from shownText, the accessibility label and the
 * frame.
 */
#include "testing/ViewDescription.h"

#include <cstdio>

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"
#include "uikit/text/UITextField.h"
#include "uikit/text/UITextView.h"
#include "uikit/graphics/NSAttributedString.h"

// Tries the text-bearing classes in turn, and the first match wins. A label prefers its plain text
// and falls back to its attributed string. A text field with no text gives its placeholder. Any
// other view gives "".
std::string shownText(const UIView& view) {
    if (auto label = dynamic_cast<const UILabel*>(&view)) {
        if (!label->text().empty()) return label->text();
        if (auto attributed = label->attributedText()) return attributed->string();
        return {};
    }
    if (auto button = dynamic_cast<const UIButton*>(&view)) return button->currentTitle();
    if (auto field = dynamic_cast<const UITextField*>(&view)) return field->text().empty() ? field->placeholder() : field->text();
    if (auto text = dynamic_cast<const UITextView*>(&view)) return text->text();
    return {};
}

namespace {

std::string frameText(const UIView& view) {
    CGRect f = view.frame();
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", f.origin.x, f.origin.y, f.size.width, f.size.height);
    return text;
}

void describeInto(const UIView& view, int depth, std::string& out) {
    // Two spaces per level, so depth 3 indents six spaces.
    out.append(std::size_t(depth) * 2, ' ');
    out += describeView(view);
    if (view.isHidden()) out += " hidden";
    if (view.alpha() < 1) {
        char alpha[32];
        std::snprintf(alpha, sizeof alpha, " alpha=%g", view.alpha());
        out += alpha;
    }
    if (!view.isUserInteractionEnabled()) out += " no-touch";
    if (!view.accessibilityIdentifier().empty()) out += " id=" + view.accessibilityIdentifier();
    out += '\n';
    // Children come right after their parent's line, so each subtree's lines follow its root in
    // order.
    auto children = view.subviews();
    for (auto& child : children) describeInto(*child, depth + 1, out);
}

}  // namespace

std::string describeView(const UIView& view) {
    std::string text = view.className();
    if (std::string shown = shownText(view); !shown.empty()) text += " \"" + shown + "\"";
    if (!view.accessibilityLabel().empty()) text += " [" + view.accessibilityLabel() + "]";
    return text + " " + frameText(view);
}

std::string describeTree(const UIView& root) {
    std::string out;
    describeInto(root, 0, out);
    return out;
}
