#pragma once
// A multi-line text view that shows a grey placeholder text while it holds no text.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/text/UITextView.h"

class UILabel;

class PlaceholderTextView : public UITextView {
public:
    explicit PlaceholderTextView(CGRect frame = CGRectZero);
    std::string className() const override { return "PlaceholderTextView"; }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    void setPlaceholderColor(std::shared_ptr<UIColor> color);
    // The label showing the placeholder; hidden while there is text.
    const std::shared_ptr<UILabel>& placeholderLabel() const { return label_; }

    void setFont(std::shared_ptr<UIFont> font);
    void setText(std::string text);
    void layoutSubviews() override;

protected:
    void didChangeText() override;
    void markedTextDidChange() override;

private:
    void update();

    std::string placeholder_;
    std::shared_ptr<UILabel> label_;
};

VELMORA_PLATFORM_EXPORT_END
