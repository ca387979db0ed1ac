#pragma once
// A row of a table: a content view holding the text, detail and image views of its style,
// an accessory on the right, a selected background and a separator line at the bottom.
// Cells are reused: a table hands a cell that left the screen back out through
// dequeueReusableCellWithIdentifier, after prepareForReuse.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UIView.h"

class UIButton;
class UIImageView;
class UILabel;
class UIColor;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class UITableViewCellEditingStyle { None, Delete, Insert };

class UITableViewCell : public UIView {
public:
    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "UITableViewCell"; }

    UITableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // Made on first use; the detail label exists only in the styles that show one.
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel();
    std::shared_ptr<UIImageView> imageView();

    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    std::shared_ptr<UIView> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);

    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset);
    UIEdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(UIEdgeInsets margins);
    bool preservesSuperviewLayoutMargins() const { return preservesSuperviewLayoutMargins_; }
    void setPreservesSuperviewLayoutMargins(bool flag) { preservesSuperviewLayoutMargins_ = flag; }
    long indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(long level);

    // Whether the swipe's delete button shows.
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }

    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;

private:
    friend class UITableView;
    // Set by the table before the cell shows.
    void setSeparator(UITableViewCellSeparatorStyle style, std::shared_ptr<UIColor> color, bool fullWidth);
    void showDeleteButton(const std::string& title, std::function<void()> action);
    void hideDeleteButton(bool animated);
    void updateSelectionLook(bool animated);
    void attachContentView();

    UITableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::shared_ptr<UIView> accessoryView_;
    std::shared_ptr<UIView> standardAccessory_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<UIButton> deleteButton_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::None;
    UIEdgeInsets separatorInset_{0, 15, 0, 0};
    UIEdgeInsets layoutMargins_{8, 8, 8, 8};
    long indentationLevel_ = 0;
    bool separatorFullWidth_ = false;
    bool preservesSuperviewLayoutMargins_ = false;
    bool selected_ = false;
    bool highlighted_ = false;
};

VELMORA_PLATFORM_EXPORT_END
