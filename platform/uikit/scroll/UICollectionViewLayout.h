#pragma once
// Where a collection view's items and supplementary views go. A layout measures in
// prepareLayout and answers for a rectangle of the content; the collection view makes
// views only for what that rectangle holds.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"
#include "uikit/scroll/NSIndexPath.h"

class UICollectionView;

inline const std::string UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

struct UICollectionViewLayoutAttributes {
    NSIndexPath indexPath;
    CGRect frame;
    std::string representedElementKind;  // empty for a cell
    long zIndex = 0;
    double alpha = 1;
    bool hidden = false;
    bool isCell() const { return representedElementKind.empty(); }
};

class UICollectionViewLayout : public NSObject {
public:
    std::string className() const override { return "UICollectionViewLayout"; }
    // The view this layout serves; nothing until a collection view takes it.
    UICollectionView* collectionView() const { return collectionView_; }

    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const = 0;
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const = 0;
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) const = 0;
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& /*kind*/, NSIndexPath /*indexPath*/) const {
        return std::nullopt;
    }
    // Whether a change of the visible rectangle needs a new measure (a width change does,
    // for most layouts).
    virtual bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const;
    // Measures again before the next placement.
    void invalidateLayout();
    bool isValid() const { return valid_; }

private:
    friend class UICollectionView;
    UICollectionView* collectionView_ = nullptr;
    CGSize preparedSize_;
    bool valid_ = false;
};

VELMORA_PLATFORM_EXPORT_END
