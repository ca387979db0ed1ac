#pragma once
// An item of a navigation bar or toolbar: a title, an image, a custom view or a system
// item (fixed and flexible spaces among them), with the action a tap runs.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class UIColor;
class UIImage;
class UIView;

enum class UIBarButtonItemStyle { Plain, Bordered, Done };
enum class UIBarButtonSystemItem {
    Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize,
    Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo,
};

class UIBarButtonItem : public NSObject {
public:
    using Action = std::function<void(UIBarButtonItem&)>;

    UIBarButtonItem() = default;
    std::string className() const override { return "UIBarButtonItem"; }
    static std::shared_ptr<UIBarButtonItem> initWithTitle(std::string title, UIBarButtonItemStyle style, Action action);
    static std::shared_ptr<UIBarButtonItem> initWithImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action);
    static std::shared_ptr<UIBarButtonItem> initWithCustomView(std::shared_ptr<UIView> view);
    static std::shared_ptr<UIBarButtonItem> initWithBarButtonSystemItem(UIBarButtonSystemItem item, Action action);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::shared_ptr<UIImage> image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    UIBarButtonItemStyle style() const { return style_; }
    void setStyle(UIBarButtonItemStyle style) { style_ = style; }
    std::shared_ptr<UIView> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view) { customView_ = std::move(view); }
    bool isSystemItem() const { return systemItem_.has_value(); }
    std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
    // For fixed spaces the space, which may be negative to pull items toward the edge.
    CGFloat width() const { return width_; }
    void setWidth(CGFloat width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::shared_ptr<UIColor> tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> color) { tintColor_ = std::move(color); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // What a tap on the item does: its action, when it has one and is enabled.
    void sendAction();

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIView> customView_;
    std::shared_ptr<UIColor> tintColor_;
    std::optional<UIBarButtonSystemItem> systemItem_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
    CGFloat width_ = 0;
    bool enabled_ = true;
    long tag_ = 0;
    Action action_;
};

VELMORA_PLATFORM_EXPORT_END
