/*
 * Declares a control whose title, title colour, image, background image and attributed title are
 * each kept per control state and resolved with fallbacks to the selected and normal states.
 * Setters trigger a private refresh that writes the resolved values into a lazily made title
 * label, image view and background view, and the state and tint hooks call the same refresh.
 * Layout insets the bounds by the content insets, then places image and title side by side, each
 * shifted by its own insets; sizeThatFits measures the same pieces.
 */
#pragma once
// A button: per-state title, title colour, image and background image, content, title
// and image edge insets. A state without its own value shows the normal state's.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <map>
#include <memory>
#include <string>

#include "uikit/UIControl.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"

class UIImage;

enum class UIButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class UIButton : public UIControl {
public:
    // Defaults to the custom type, which gives white title text when no title colour is set.
    explicit UIButton(CGRect frame = CGRectZero, UIButtonType type = UIButtonType::Custom);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    std::string className() const override { return "UIButton"; }
    std::string description() const override;

    UIButtonType buttonType() const { return type_; }

    // Each setter refreshes immediately; the state defaults to normal, the last fallback for every
    // other state.
    void setTitle(std::string title, UIControlState state = UIControlStateNormal);
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state = UIControlStateNormal);
    void setImage(std::shared_ptr<UIImage> image, UIControlState state = UIControlStateNormal);
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state = UIControlStateNormal);
    void setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state = UIControlStateNormal);
    // What a state shows (falling back to the normal state's); empty / nothing when unset.
    std::string titleForState(UIControlState state) const;
    std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;
    std::shared_ptr<NSAttributedString> attributedTitleForState(UIControlState state) const;
    std::string currentTitle() const { return titleForState(state()); }
    std::shared_ptr<UIColor> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
    std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Made on first use, like the platform's.
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIImageView> imageView();

    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);
    // These flags are read only during refresh, so a change shows at the next state change or
    // content setter.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouchWhenHighlighted_ = shows; }

    // Where the title and the image go for the bounds.
    CGRect contentRectForBounds(CGRect bounds) const;
    CGRect titleRectForContentRect(CGRect contentRect) const;
    CGRect imageRectForContentRect(CGRect contentRect) const;

    CGSize sizeThatFits(CGSize size) const override;
    // The same as sizeThatFits, which ignores the size it is given.
    CGSize intrinsicContentSize() const override { return sizeThatFits(CGSizeZero); }
    void layoutSubviews() override;
    void tintColorDidChange() override { refresh(); }

protected:
    void stateDidChange() override;

private:
    // Skips null entries for the exact and selected states but not for normal; titleForState does
    // its own search over the string map.
    template <class T>
    static T lookup(const std::map<UIControlState, T>& table, UIControlState state);
    void refresh();
    CGSize titleSize(CGFloat maxWidth) const;
    CGSize imageSize() const;
    // Offsets a measured size within the content rect by alignment and insets, starting from the
    // horizontal position x already chosen for it.
    CGRect place(CGSize size, CGRect content, UIEdgeInsets insets, CGFloat x) const;

    UIButtonType type_;
    // Keyed by the exact state a setter was given, so selected|highlighted is its own key,
    // separate from selected.
    std::map<UIControlState, std::string> titles_;
    std::map<UIControlState, std::shared_ptr<UIColor>> titleColors_;
    std::map<UIControlState, std::shared_ptr<UIImage>> images_;
    std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
    std::map<UIControlState, std::shared_ptr<NSAttributedString>> attributedTitles_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    // Created by refresh the first time the current state has a background image, then kept and
    // hidden while the current state has none.
    std::shared_ptr<UIImageView> backgroundView_;
    UIEdgeInsets contentEdgeInsets_;
    UIEdgeInsets titleEdgeInsets_;
    UIEdgeInsets imageEdgeInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
};

VELMORA_PLATFORM_EXPORT_END
