/*
 * Shows rows grouped into sections inside a vertically scrolling view, asking a data source for
 * counts, cells and titles and a delegate for heights, views and selection decisions. Counts and
 * heights are cached in geometry_ and marked stale by the setters; the next ensureGeometry
 * recycles every cell and reloads them. Each layout pass or offset change tiles the rows and
 * section views that cross the bounds, returning rows that left to per-identifier pools that
 * dequeueReusableCellWithIdentifier draws from. Row inserts and deletes may be batched between
 * beginUpdates and endUpdates, are checked against the data source's new counts, and fall back to
 * reloadData when they disagree. Touches highlight and select rows, and left swipes show a delete
 * button that commits through the data source.
 */
#include "uikit/scroll/UITableView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "uikit/UILabel.h"
#include "uikit/UISwipeGestureRecognizer.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UITableViewHeaderFooterView.h"

namespace {
// Seconds for row insert, delete and fade-in animations in applyRowUpdates.
constexpr double kRowAnimation = 0.3;
// Measured as straight-line distance in window coordinates in touchesMoved.
constexpr CGFloat kTapSlop = 10;  // as far as a pan waits before it starts

// Turns a plain function into a recognizer delegate, so both swipe recognizers can ask the table
// whether to begin.
class SwipeGate : public UIGestureRecognizerDelegate {
public:
    explicit SwipeGate(std::function<bool(const UIGestureRecognizer&)> decide) : decide_(std::move(decide)) {}
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override { return decide_(recognizer); }

private:
    std::function<bool(const UIGestureRecognizer&)> decide_;
};

// Heights from outside: a negative or non-finite one is logged and taken as 0.
CGFloat safeHeight(std::optional<CGFloat> height, CGFloat fallback, const char* what, long section, long row = -1) {
    // An absent answer takes the fallback, and the fallback is checked as well. Example: -5 logs
    // and gives 0, NaN fails isfinite and gives 0, 44 passes unchanged.
    CGFloat h = height ? *height : fallback;
    if (std::isfinite(h) && h >= 0) return h;
    // A row of -1 (the default) picks the message that names only the section.
    if (row >= 0) NSLog("UITableView: %s %g for row %ld in section %ld is not a valid height; using 0", what, h, row, section);
    else NSLog("UITableView: %s %g in section %ld is not a valid height; using 0", what, h, section);
    return 0;
}
}  // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
    // Default standard heights per style, used when the delegate gives no explicit height for a
    // section's header or footer.
    sectionHeaderHeight_ = style == UITableViewStyle::Grouped ? 18 : 22;
    sectionFooterHeight_ = style == UITableViewStyle::Grouped ? 18 : 22;
    separatorColor_ = UIColor::colorWithRed(200 / 255.0, 199 / 255.0, 204 / 255.0, 1);
    // Lets a table shorter than its bounds still be dragged and bounce vertically.
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == UITableViewStyle::Grouped ? UIColor::groupTableViewBackgroundColor()
                                                          : UIColor::whiteColor());
    // One gate is shared by both recognizers; swipeShouldBegin tells them apart by direction.
    swipeGate_ = std::make_shared<SwipeGate>([this](const UIGestureRecognizer& g) { return swipeShouldBegin(g); });
    // A left swipe can open the delete button; handleSwipe treats a right swipe only as a request
    // to close it.
    for (auto direction : {UISwipeGestureRecognizerDirectionLeft, UISwipeGestureRecognizerDirectionRight}) {
        auto swipe = std::make_shared<UISwipeGestureRecognizer>([this](UIGestureRecognizer& g) { handleSwipe(g); });
        swipe->setDirection(direction);
        swipe->setDelegate(swipeGate_);
        addGestureRecognizer(swipe);
    }
}

UITableView::~UITableView() {
    // The swipes may outlive this view inside a touch sequence; they must not call back.
    for (auto& recognizer : gestureRecognizers())
        if (dynamic_cast<UISwipeGestureRecognizer*>(recognizer.get())) recognizer->removeTarget(nullptr);
}

// Only marks the geometry stale; the next tile, through ensureGeometry, recycles all cells and
// asks the new source again.
void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
    // The scroll view base gets the same object for its scroll callbacks, while the table keeps
    // its own weak reference for the table callbacks.
    UIScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height) {
    // The fallback height for rows whose height the delegate leaves unanswered; invalid values are
    // logged and stored as 0.
    rowHeight_ = safeHeight(height, 0, "row height", 0);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
    sectionHeaderHeight_ = safeHeight(height, 0, "section header height", 0);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
    sectionFooterHeight_ = safeHeight(height, 0, "section footer height", 0);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Only cells on screen are touched here; cells tiled later get the style through
    // configureCell.
    for (auto& [path, cell] : visible_) configureCell(*cell, path);
}

void UITableView::setSeparatorColor(std::shared_ptr<UIColor> color) {
    separatorColor_ = std::move(color);
    for (auto& [path, cell] : visible_) configureCell(*cell, path);
}

void UITableView::setSeparatorInset(UIEdgeInsets inset) {
    separatorInset_ = inset;
    for (auto& [path, cell] : visible_) cell->setSeparatorInset(inset);
}

// Inserted at index 0 so it sits behind the rows; tile keeps it sized to the bounds, so it stays
// still on screen while the content scrolls.
void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

// The view's own frame height at the next geometry load becomes the header's height, so it must be
// sized before the table lays out; placeTableHeaderAndFooter only sets its origin and width.
void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::registerCell(const std::string& identifier, CellFactory factory) {
    // A later registration under the same identifier replaces the earlier factory.
    factories_[identifier] = std::move(factory);
}

// The pool is tried first, taking the most recently recycled cell; only when it is empty is the
// registered factory called. Cells reach the pool only in recycle, and only with a non-empty reuse
// identifier.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it != reusable_.end() && !it->second.empty()) {
        auto cell = std::move(it->second.back());
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    // An empty factory function counts as none, and the result is then nullptr.
    if (auto f = factories_.find(identifier); f != factories_.end() && f->second) return f->second(identifier);
    return nullptr;
}

// ---- Geometry -------------------------------------------------------------------------

void UITableView::loadGeometry() {
    // Reads every section's and row's size once, then sets the content size and places the table
    // header and footer. With no data source there are zero sections.
    auto source = dataSource();
    auto del = delegate();
    bool grouped = style_ == UITableViewStyle::Grouped;
    long sections = source ? source->numberOfSectionsInTableView(*this) : 0;
    if (sections < 0) {
        NSLog("UITableView: the data source answered %ld sections; showing none", sections);
        sections = 0;
    }
    // An explicit delegate height wins. Otherwise a grouped table uses the standard height, raised
    // to at least 38 when a title exists; a plain table uses it only when a title or view exists,
    // else 0. Example: plain, standard 22, no title, no view gives 0, so the section reserves no
    // header space.
    auto supplementaryHeight = [&](long s, bool header) -> CGFloat {
        std::optional<CGFloat> asked;
        if (del) asked = header ? del->tableViewHeightForHeaderInSection(*this, s) : del->tableViewHeightForFooterInSection(*this, s);
        if (asked) return safeHeight(asked, 0, header ? "header height" : "footer height", s);
        CGFloat standard = header ? sectionHeaderHeight_ : sectionFooterHeight_;
        bool hasTitle = source && !(header ? source->tableViewTitleForHeaderInSection(*this, s)
                                           : source->tableViewTitleForFooterInSection(*this, s)).empty();
        if (grouped) return hasTitle ? std::max<CGFloat>(standard, 38) : standard;
        // The delegate's view is requested here only to learn whether one exists;
        // makeSupplementary asks for it again when the section is shown.
        bool hasView = del && (header ? del->tableViewViewForHeaderInSection(*this, s) : del->tableViewViewForFooterInSection(*this, s));
        return hasTitle || hasView ? standard : 0;
    };
    // The table header and footer heights come from those views' current frames.
    geometry_.rebuild(
        tableHeaderView_ ? tableHeaderView_->frame().size.height : 0, sections,
        [&](long s) { return supplementaryHeight(s, true); },
        [&](long s) {
            long rows = source->tableViewNumberOfRowsInSection(*this, s);
            if (rows >= 0) return rows;
            NSLog("UITableView: the data source answered %ld rows in section %ld; showing none", rows, s);
            return 0L;
        },
        [&](NSIndexPath p) {
            // The delegate's per-row answer wins; otherwise rowHeight_ is used, and both pass
            // through safeHeight.
            return safeHeight(del ? del->tableViewHeightForRowAtIndexPath(*this, p) : std::nullopt, rowHeight_,
                              "row height", p.section, p.row);
        },
        [&](long s) { return supplementaryHeight(s, false); },
        tableFooterView_ ? tableFooterView_->frame().size.height : 0);
    // Marked valid before the content size changes, so any tile reached from that change uses this
    // geometry rather than loading it again.
    geometryValid_ = true;
    // The content is as wide as the bounds; only its height comes from the rows and sections.
    setContentSize({bounds().size.width, geometry_.contentHeight()});
    placeTableHeaderAndFooter();
}

// All cells go back to the pool before reloading, because the index paths in visible_ refer to the
// old geometry.
void UITableView::ensureGeometry() {
    if (!geometryValid_) {
        recycleAll();
        loadGeometry();
    }
}

// The header gets the height recorded in geometry, the footer keeps its own height and moves to
// just below the last section.
void UITableView::placeTableHeaderAndFooter() {
    CGFloat width = bounds().size.width;
    if (tableHeaderView_) tableHeaderView_->setFrame({{0, 0}, {width, geometry_.tableHeaderHeight()}});
    if (tableFooterView_)
        tableFooterView_->setFrame({{0, geometry_.tableFooterTop()}, {width, tableFooterView_->frame().size.height}});
}

// Refreshes stale geometry first, so the check is against the data source's current counts; a
// failure logs the operation by name.
bool UITableView::validIndexPath(NSIndexPath p, const char* operation) {
    ensureGeometry();
    if (geometry_.contains(p)) return true;
    NSLog("UITableView: %s: index path %s is out of range (%ld sections)", operation, p.description().c_str(),
          geometry_.sectionCount());
    return false;
}

long UITableView::numberOfSections() {
    ensureGeometry();
    return geometry_.sectionCount();
}

long UITableView::numberOfRowsInSection(long section) {
    ensureGeometry();
    // An out-of-range section answers 0 rows without logging.
    if (section < 0 || section >= geometry_.sectionCount()) return 0;
    return geometry_.section(section).rowCount();
}

CGRect UITableView::rectForSection(long s) {
    ensureGeometry();
    if (s < 0 || s >= geometry_.sectionCount()) return CGRectZero;
    auto& section = geometry_.section(s);
    // Spans from the section's top, where its header starts, to the bottom of its footer.
    return {{0, section.top}, {bounds().size.width, section.bottom() - section.top}};
}

CGRect UITableView::rectForHeaderInSection(long s) {
    ensureGeometry();
    if (s < 0 || s >= geometry_.sectionCount()) return CGRectZero;
    auto& section = geometry_.section(s);
    return {{0, section.top}, {bounds().size.width, section.headerHeight}};
}

CGRect UITableView::rectForFooterInSection(long s) {
    ensureGeometry();
    if (s < 0 || s >= geometry_.sectionCount()) return CGRectZero;
    auto& section = geometry_.section(s);
    return {{0, section.footerTop()}, {bounds().size.width, section.footerHeight}};
}

CGRect UITableView::rectForRowAtIndexPath(NSIndexPath p) {
    if (!validIndexPath(p, "rectForRowAtIndexPath")) return CGRectZero;
    auto& section = geometry_.section(p.section);
    return {{0, section.rowTop(p.row)}, {bounds().size.width, section.rowHeight(p.row)}};
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    ensureGeometry();
    // A point left or right of the table's width lies on no row.
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    std::optional<NSIndexPath> found;
    // The point becomes the smallest non-empty range starting at y, and the first row reported for
    // it wins.
    geometry_.forEachRowIn(point.y, std::nextafter(point.y, 1e300), [&](NSIndexPath p) {
        if (!found) found = p;
    });
    return found;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const {
    // Searches only cells on screen; a pooled or off-screen cell gives no index path.
    for (auto& [path, c] : visible_)
        if (c.get() == cell) return path;
    return std::nullopt;
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(CGRect rect) {
    ensureGeometry();
    std::vector<NSIndexPath> paths;
    geometry_.forEachRowIn(rect.minY(), rect.maxY(), [&](NSIndexPath p) { paths.push_back(p); });
    return paths;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(NSIndexPath p) const {
    // Never creates a cell: rows not on screen give nullptr.
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
    std::vector<NSIndexPath> paths;
    for (auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) const {
    // Only views that the last tile pass placed on screen are found.
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section) const {
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// ---- Cells on screen ------------------------------------------------------------------

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // A width change keeps the geometry; only the content width and the table header and footer
    // frames change, and tile re-frames the rows to the new width.
    if (bounds().size.width != lastWidth_) {
        lastWidth_ = bounds().size.width;
        if (geometryValid_) {
            setContentSize({lastWidth_, geometry_.contentHeight()});
            placeTableHeaderAndFooter();
        }
    }
    tile();
}

void UITableView::contentOffsetDidChange() {
    // With stale geometry the offset change is left to the next layout pass instead of reloading
    // the data source from inside it.
    if (geometryValid_) tile();
}

// The visible rectangle is the bounds, in content coordinates, since the offset is the bounds
// origin.
void UITableView::tile() {
    ensureGeometry();
    CGRect visible = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(visible);
        // Moved to the back only when something sits below it, so an unchanged view order triggers
        // no extra work.
        if (subviews().front() != backgroundView_) sendSubviewToBack(backgroundView_.get());
    }
    tileRows(visible);
    tileSupplementary(visible);
}

// std::binary_search relies on forEachRowIn reporting rows in ascending index-path order.
void UITableView::tileRows(CGRect visible) {
    std::vector<NSIndexPath> wanted;
    // Bounds with no height want no rows, so every visible cell is recycled.
    if (visible.size.height > 0)
        geometry_.forEachRowIn(visible.minY(), visible.maxY(), [&](NSIndexPath p) { wanted.push_back(p); });
    // Rows that left the screen go back to the pool first, so the new ones can reuse them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        NSIndexPath path = it->first;
        it = visible_.erase(it);
        recycle(cell, path);
    }
    CGFloat width = visible.size.width;
    for (NSIndexPath p : wanted) {
        auto& section = geometry_.section(p.section);
        CGRect frame{{0, section.rowTop(p.row)}, {width, section.rowHeight(p.row)}};
        if (auto it = visible_.find(p); it != visible_.end()) {
            // Existing cells get a new frame only when it differs, so a pass with no movement
            // changes nothing.
            if (it->second->frame() != frame) it->second->setFrame(frame);
            continue;
        }
        auto cell = makeCell(p);
        cell->setFrame(frame);
        configureCell(*cell, p);
        // Recorded in visible_ before willDisplay, so a delegate that calls cellForRowAtIndexPath
        // or indexPathForCell during that call finds the cell.
        visible_[p] = cell;
        willDisplay(*cell, p);
        addSubview(cell);
        cell->layoutIfNeeded();
    }
}

void UITableView::willDisplay(UITableViewCell& cell, NSIndexPath p) {
    auto del = delegate();
    if (!del) return;
    // A delegate that is also a UIViewController receives the call through its UIViewController
    // type; any other delegate through the delegate interface.
    if (auto* controller = dynamic_cast<UIViewController*>(del.get())) controller->tableViewWillDisplayCell(*this, cell, p);
    else del->tableViewWillDisplayCell(*this, cell, p);
}

// Always returns a usable cell. A missing cell becomes an empty placeholder, a cell held by
// another view is detached, and a cell already shown for another row here is replaced with a
// placeholder, since one view cannot show two rows.
std::shared_ptr<UITableViewCell> UITableView::makeCell(NSIndexPath p) {
    std::shared_ptr<UITableViewCell> cell;
    if (auto source = dataSource()) cell = source->tableViewCellForRowAtIndexPath(*this, p);
    if (!cell) {
        NSLog("UITableView: the data source gave no cell for row %ld in section %ld; showing an empty row", p.row,
              p.section);
        cell = std::make_shared<UITableViewCell>();
    } else if (cell->superview() && cell->superview().get() != this) {
        cell->removeFromSuperview();
    }
    if (indexPathForCell(cell.get())) {
        NSLog("UITableView: the data source gave a cell already on screen for row %ld in section %ld; showing an empty row",
              p.row, p.section);
        cell = std::make_shared<UITableViewCell>();
    }
    return cell;
}

void UITableView::configureCell(UITableViewCell& cell, NSIndexPath p) {
    // The last flag to setSeparator is true only for the last row of a section in a grouped table.
    bool lastInSection = geometry_.contains(p) && p.row == geometry_.section(p.section).rowCount() - 1;
    bool grouped = style_ == UITableViewStyle::Grouped;
    cell.setSeparator(separatorStyle_, separatorColor_, grouped && lastInSection);
    bool selected = selected_.count(p) > 0;
    // The cell's selection mirrors selected_, and is set only on a change.
    if (cell.isSelected() != selected) cell.setSelected(selected);
}

void UITableView::recycle(const std::shared_ptr<UITableViewCell>& cell, NSIndexPath path) {
    // Clears the delete button and touch state for this path, so a later cell tiled at the same
    // path inherits neither.
    if (deleteRow_ && *deleteRow_ == path) deleteRow_.reset();
    if (touchedRow_ && *touchedRow_ == path) touchedRow_.reset();
    cell->removeFromSuperview();
    if (auto del = delegate()) del->tableViewDidEndDisplayingCell(*this, *cell, path);
    // Order: off screen, then the delegate's end-of-display call, then the pool. A cell with no
    // reuse identifier is dropped rather than pooled.
    if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void UITableView::recycleAll() {
    // visible_ is emptied before any recycle call, so delegate callbacks made while recycling see
    // no cells on screen.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [path, cell] : cells) recycle(cell, path);
    // Header and footer views are never pooled: they are removed and forgotten, and
    // tileSupplementary asks for them again.
    for (auto* map : {&headers_, &footers_}) {
        for (auto& [section, view] : *map) view->removeFromSuperview();
        map->clear();
    }
}

// The delegate's view comes first; otherwise a non-empty title yields a new header-footer view,
// its second flag set for grouped tables and its third for footers. No view and no title gives
// nullptr, and the section shows nothing in that space.
std::shared_ptr<UIView> UITableView::makeSupplementary(long s, bool header) {
    auto del = delegate();
    std::shared_ptr<UIView> view =
        del ? (header ? del->tableViewViewForHeaderInSection(*this, s) : del->tableViewViewForFooterInSection(*this, s))
            : nullptr;
    if (view) return view;
    auto source = dataSource();
    std::string title = source ? (header ? source->tableViewTitleForHeaderInSection(*this, s)
                                         : source->tableViewTitleForFooterInSection(*this, s))
                               : std::string();
    if (title.empty()) return nullptr;
    auto titled = std::make_shared<UITableViewHeaderFooterView>("", style_ == UITableViewStyle::Grouped, !header);
    titled->textLabel()->setText(title);
    return titled;
}

// Section headers and footers on screen; a plain table's headers stay at the top edge
// while the rest of their section scrolls under them.
void UITableView::tileSupplementary(CGRect visible) {
    // Fresh maps are built each pass; views that fall out of them are removed below.
    std::map<long, std::shared_ptr<UIView>> headers, footers;
    bool plain = style_ == UITableViewStyle::Plain;
    // Headers pin to the visible top pushed down by the top inset.
    CGFloat top = visible.minY() + contentInset().top;
    for (long s = geometry_.sectionBelow(visible.minY());
         s < geometry_.sectionCount() && geometry_.section(s).top < visible.maxY(); ++s) {
        auto& section = geometry_.section(s);
        if (section.headerHeight > 0) {
            CGFloat y = section.top;
            if (plain && top > y) y = std::min(top, section.footerTop() - section.headerHeight);
            CGRect frame{{0, y}, {visible.size.width, section.headerHeight}};
            // Views whose frame misses the bounds are not placed, even when the section itself
            // crosses the bounds.
            if (CGRectIntersectsRect(frame, visible)) {
                auto view = headerViewForSection(s);
                if (!view) view = makeSupplementary(s, true);
                if (view) {
                    view->setFrame(frame);
                    // Added only when not already a child, so a shown view keeps its place in the
                    // subview order.
                    if (view->superview().get() != this) addSubview(view);
                    headers[s] = view;
                }
            }
        }
        if (section.footerHeight > 0) {
            CGRect frame{{0, section.footerTop()}, {visible.size.width, section.footerHeight}};
            if (CGRectIntersectsRect(frame, visible)) {
                auto view = footerViewForSection(s);
                if (!view) view = makeSupplementary(s, false);
                if (view) {
                    view->setFrame(frame);
                    if (view->superview().get() != this) addSubview(view);
                    footers[s] = view;
                }
            }
        }
    }
    // A view is removed when its section is no longer shown or when a different view now stands
    // for that section.
    for (auto pair : {std::make_pair(&headers_, &headers), std::make_pair(&footers_, &footers)})
        for (auto& [s, view] : *pair.first)
            if (!pair.second->count(s) || (*pair.second)[s] != view) view->removeFromSuperview();
    headers_ = std::move(headers);
    footers_ = std::move(footers);
    // Headers float above the rows, in section order. Only headers out of that place are
    // moved: with two or more on screen, bringing each to the front in turn would
    // reorder them on every pass, and a pass must leave nothing to lay out again.
    const auto& views = subviews();
    // The headers must be the last subviews, in section order. Example: subviews [background,
    // cell, cell, h2, h3] with headers for sections 2 and 3 give firstHeader 3, both match, and
    // nothing moves.
    std::size_t firstHeader = views.size() - std::min(views.size(), headers_.size());
    bool inPlace = views.size() >= headers_.size() &&
                   std::equal(headers_.begin(), headers_.end(), views.begin() + std::ptrdiff_t(firstHeader),
                              [](const auto& header, const auto& view) { return header.second == view; });
    if (!inPlace)
        for (auto& [s, view] : headers_) bringSubviewToFront(view.get());
}

// ---- Data changes ---------------------------------------------------------------------

void UITableView::reloadData() {
    // The button is put away while its cell is still on screen, before every cell is recycled;
    // observers hear of the reload only after new cells are tiled.
    hideDeleteConfirmation();
    recycleAll();
    selected_.clear();
    touchedRow_.reset();
    loadGeometry();
    tile();
    notifyObservers([this](UIScrollViewObserver& o) { o.scrollViewDidReloadData(*this); });
}

// Only rows on screen are recycled; tile then asks the data source for fresh cells, and the whole
// geometry is reloaded so new heights apply. The animation argument is not used.
void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation) {
    ensureGeometry();
    for (NSIndexPath p : paths) {
        if (!validIndexPath(p, "reloadRowsAtIndexPaths")) continue;
        if (auto it = visible_.find(p); it != visible_.end()) {
            auto cell = it->second;
            visible_.erase(it);
            recycle(cell, p);
        }
    }
    loadGeometry();
    tile();
}

// Out-of-range sections are logged but still used when matching cells to recycle.
void UITableView::reloadSections(const std::set<long>& sections, UITableViewRowAnimation) {
    ensureGeometry();
    for (long s : sections)
        if (s < 0 || s >= geometry_.sectionCount())
            NSLog("UITableView: reloadSections: section %ld is out of range (%ld sections)", s, geometry_.sectionCount());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!sections.count(it->first.section)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        NSIndexPath p = it->first;
        it = visible_.erase(it);
        recycle(cell, p);
    }
    for (long s : sections) {
        // Dropping the section's header and footer makes tileSupplementary ask the delegate or
        // data source for them again.
        if (auto h = headers_.find(s); h != headers_.end()) h->second->removeFromSuperview(), headers_.erase(h);
        if (auto f = footers_.find(s); f != footers_.end()) f->second->removeFromSuperview(), footers_.erase(f);
    }
    loadGeometry();
    tile();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation) {
    if (updateDepth_ > 0) {
        // Inside a batch the paths are queued; the animation of the last queued call is the one
        // used.
        pendingInserts_.insert(pendingInserts_.end(), paths.begin(), paths.end());
        pendingAnimation_ = animation;
        return;
    }
    applyRowUpdates({}, paths, animation);
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation) {
    if (updateDepth_ > 0) {
        pendingDeletes_.insert(pendingDeletes_.end(), paths.begin(), paths.end());
        pendingAnimation_ = animation;
        return;
    }
    applyRowUpdates(paths, {}, animation);
}

void UITableView::beginUpdates() {
    // The geometry loaded here holds the counts from before the caller changes its data, which
    // applyRowUpdates compares against the new counts.
    ensureGeometry();
    ++updateDepth_;
}

void UITableView::endUpdates() {
    // An unmatched end is logged and ignored; only the outermost end applies the batch.
    if (updateDepth_ == 0) {
        NSLog("UITableView: endUpdates without beginUpdates");
        return;
    }
    if (--updateDepth_ > 0) return;
    // The queues are emptied before applying, so any inserts or deletes issued while the batch
    // applies start from empty lists.
    auto deletes = std::move(pendingDeletes_);
    auto inserts = std::move(pendingInserts_);
    pendingDeletes_.clear();
    pendingInserts_.clear();
    applyRowUpdates(std::move(deletes), std::move(inserts), pendingAnimation_);
}

// Deletes count in the old rows, inserts in the new ones. Cells on screen move to their
// new places over the animation; deleted ones slide or fade out, then go to the pool.
void UITableView::applyRowUpdates(std::vector<NSIndexPath> deletes, std::vector<NSIndexPath> inserts,
                                  UITableViewRowAnimation animation) {
    // geometry_ must still hold the old counts. If it was stale here, loadGeometry reads the new
    // counts as old, so any non-empty update fails the count check below and falls back to
    // reloadData.
    ensureGeometry();
    hideDeleteConfirmation();
    long oldSections = geometry_.sectionCount();
    std::vector<long> oldCounts;
    for (long s = 0; s < oldSections; ++s) oldCounts.push_back(geometry_.section(s).rowCount());

    std::sort(deletes.begin(), deletes.end());
    deletes.erase(std::unique(deletes.begin(), deletes.end()), deletes.end());
    // Deletes are sorted, deduplicated and checked against the old geometry.
    std::erase_if(deletes, [&](NSIndexPath p) { return !validIndexPath(p, "deleteRowsAtIndexPaths"); });

    auto source = dataSource();
    long newSections = source ? source->numberOfSectionsInTableView(*this) : 0;
    // Any change in the number of sections falls back to reloadData.
    bool consistent = newSections == oldSections;
    std::vector<long> expected = oldCounts;
    for (NSIndexPath p : deletes) --expected[p.section];
    std::sort(inserts.begin(), inserts.end());
    inserts.erase(std::unique(inserts.begin(), inserts.end()), inserts.end());
    std::erase_if(inserts, [&](NSIndexPath p) {
        // An insert may land at any row up to the count left after deletes and earlier inserts in
        // that section. Example: 3 rows, delete row 1 leaves 2; inserts at rows 2 and 3 both pass,
        // so the data source must now report 4 rows.
        bool ok = p.section >= 0 && p.section < oldSections && p.row >= 0 && p.row <= expected[p.section];
        if (ok) ++expected[p.section];
        else NSLog("UITableView: insertRowsAtIndexPaths: index path %s is out of range", p.description().c_str());
        return !ok;
    });
    // Each section's new count must match the expected one; one mismatch logs and reloads
    // everything.
    for (long s = 0; consistent && s < newSections; ++s) {
        long now = source->tableViewNumberOfRowsInSection(*this, s);
        if (now != expected[s]) {
            NSLog("UITableView: invalid update: section %ld has %ld rows, expected %ld after the update; reloading", s,
                  now, expected[s]);
            consistent = false;
        }
    }
    if (!consistent) {
        reloadData();
        return;
    }

    // Maps an old path to its new one, or none when deleted. Example: old row 5 with rows 1 and 2
    // deleted becomes 3; inserts at rows 0 and 4 raise it to 4, then 5.
    auto moved = [&](NSIndexPath p) -> std::optional<NSIndexPath> {
        if (std::binary_search(deletes.begin(), deletes.end(), p)) return std::nullopt;
        long row = p.row;
        for (NSIndexPath d : deletes)
            if (d.section == p.section && d.row < p.row) --row;
        for (NSIndexPath i : inserts)
            if (i.section == p.section && i.row <= row) ++row;
        return NSIndexPath{p.section, row};
    };

    // Cells on screen are re-keyed to their new paths; deleted ones are kept aside to animate out.
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> remaining;
    std::vector<std::pair<NSIndexPath, std::shared_ptr<UITableViewCell>>> leaving;
    for (auto& [path, cell] : visible_) {
        if (auto to = moved(path)) remaining[*to] = cell;
        else leaving.emplace_back(path, cell);
    }
    // Selection follows the rows it was on; selected rows that were deleted drop out. The touched
    // row is cleared because its path may no longer mean the same row.
    std::set<NSIndexPath> selected;
    for (NSIndexPath p : selected_)
        if (auto to = moved(p)) selected.insert(*to);
    selected_ = std::move(selected);
    visible_ = std::move(remaining);
    touchedRow_.reset();

    loadGeometry();
    bool animated = animation != UITableViewRowAnimation::None && UIView::areAnimationsEnabled();
    // Without animation, deleted cells go straight to the pool and tile places the rest.
    if (!animated) {
        for (auto& [path, cell] : leaving) recycle(cell, path);
        tile();
        return;
    }
    // Held weakly so a completion that outlives the table only detaches its cells.
    std::weak_ptr<UITableView> self = sharedAs<UITableView>();
    CGFloat width = bounds().size.width;
    UIView::animateWithDuration(kRowAnimation, [&] {
        for (auto& [path, cell] : visible_)
            if (geometry_.contains(path)) {
                auto& section = geometry_.section(path.section);
                cell->setFrame({{0, section.rowTop(path.row)}, {width, section.rowHeight(path.row)}});
            }
        for (auto& [path, cell] : leaving) {
            CGRect f = cell->frame();
            // Left and Right slide the deleted cell a full width off that side; every other
            // animation fades it out.
            if (animation == UITableViewRowAnimation::Left) f.origin.x = -width;
            else if (animation == UITableViewRowAnimation::Right) f.origin.x = width;
            else cell->setAlpha(0);
            cell->setFrame(f);
        }
    }, [self, leaving](bool) {
        auto table = self.lock();
        for (auto& [path, cell] : leaving) {
            // Alpha is restored before pooling, since a reused cell would otherwise be invisible.
            cell->setAlpha(1);
            if (table) table->recycle(cell, path);
            else cell->removeFromSuperview();
        }
    });
    // Rows that tile adds beyond these, whether inserted or newly exposed, fade in from
    // transparent.
    std::set<NSIndexPath> before;
    for (auto& [path, cell] : visible_) before.insert(path);
    tile();
    for (auto& entry : visible_) {
        if (before.count(entry.first)) continue;
        auto cell = entry.second;  // clang 14 lets no lambda capture a structured binding
        cell->setAlpha(0);
        UIView::animateWithDuration(kRowAnimation, [cell] { cell->setAlpha(1); });
    }
}

// ---- Scrolling and selection ------------------------------------------------------------

void UITableView::scrollToRowAtIndexPath(NSIndexPath p, UITableViewScrollPosition position, bool animated) {
    // Top puts the row just below the top inset, Middle centres it in the bounds without insets,
    // Bottom puts it just above the bottom inset, and None scrolls only the least distance that
    // reveals it. Example for None: row 500 to 544, height 400, offset 0, no insets gives offset
    // 144.
    if (!validIndexPath(p, "scrollToRowAtIndexPath")) return;
    CGRect row = rectForRowAtIndexPath(p);
    CGFloat height = bounds().size.height;
    CGPoint offset = contentOffset();
    switch (position) {
        case UITableViewScrollPosition::Top: offset.y = row.minY() - contentInset().top; break;
        case UITableViewScrollPosition::Middle: offset.y = row.midY() - height / 2; break;
        case UITableViewScrollPosition::Bottom: offset.y = row.maxY() - height + contentInset().bottom; break;
        case UITableViewScrollPosition::None:
            if (row.minY() < offset.y + contentInset().top) offset.y = row.minY() - contentInset().top;
            else if (row.maxY() > offset.y + height - contentInset().bottom)
                offset.y = row.maxY() - height + contentInset().bottom;
            break;
    }
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // The offset is clamped to the scrollable range, so rows near either end stop short of the
    // asked position.
    offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    setContentOffset(offset, animated);
}

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    // Answers the lowest selected path in set order, not the one selected last.
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// Programmatic selection tells the delegate nothing, including about rows it deselects; iterating
// over a copy lets deselectRowAtIndexPath erase from selected_.
void UITableView::selectRowAtIndexPath(NSIndexPath p, bool animated, UITableViewScrollPosition position) {
    if (!validIndexPath(p, "selectRowAtIndexPath")) return;
    if (!allowsMultipleSelection_) {
        for (NSIndexPath other : std::set<NSIndexPath>(selected_))
            if (other != p) deselectRowAtIndexPath(other, false);
    }
    selected_.insert(p);
    if (auto cell = cellForRowAtIndexPath(p)) cell->setSelected(true, animated);
    if (position != UITableViewScrollPosition::None) scrollToRowAtIndexPath(p, position, animated);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath p, bool animated) {
    if (!validIndexPath(p, "deselectRowAtIndexPath")) return;
    selected_.erase(p);
    if (auto cell = cellForRowAtIndexPath(p)) cell->setSelected(false, animated);
}

// The delegate may veto the selection by answering none or redirect it to another row; a redirect
// out of range is logged and dropped. In multiple selection a tap on a selected row deselects it;
// in single selection every other row is deselected with a delegate call, and tapping the selected
// row selects it again.
void UITableView::userSelect(NSIndexPath p) {
    auto del = delegate();
    if (del) {
        auto chosen = del->tableViewWillSelectRowAtIndexPath(*this, p);
        if (!chosen) return;
        if (!geometry_.contains(*chosen)) {
            NSLog("UITableView: the delegate chose index path %s to select, which is out of range",
                  chosen->description().c_str());
            return;
        }
        p = *chosen;
    }
    if (allowsMultipleSelection_ && selected_.count(p)) {
        deselectRowAtIndexPath(p, false);
        if (del) del->tableViewDidDeselectRowAtIndexPath(*this, p);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (NSIndexPath other : std::set<NSIndexPath>(selected_)) {
            if (other == p) continue;
            deselectRowAtIndexPath(other, false);
            if (del) del->tableViewDidDeselectRowAtIndexPath(*this, other);
        }
    }
    selected_.insert(p);
    if (auto cell = cellForRowAtIndexPath(p)) cell->setSelected(true);
    if (del) del->tableViewDidSelectRowAtIndexPath(*this, p);
}

// touchesBegan reads the flag, so it works only when the scroll view reports the touch before the
// table's touchesBegan; touchesEnded and touchesCancelled reset it.
void UITableView::contentTouchBegan(bool stoppedMotion) { touchIgnored_ = stoppedMotion; }

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    touchedRow_.reset();
    if (deleteRow_) {
        // A touch elsewhere while a delete button shows only puts the button away.
        hideDeleteConfirmation();
        // The whole touch is ignored, so lifting it selects nothing.
        touchIgnored_ = true;
        return;
    }
    if (touchIgnored_ || touches.empty() || !allowsSelection_) return;
    auto p = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!p) return;
    auto del = delegate();
    if (del && !del->tableViewShouldHighlightRowAtIndexPath(*this, *p)) return;
    touchedRow_ = p;
    // Kept in window coordinates, so content scrolling under a still finger does not count as
    // movement.
    touchStart_ = touches.front()->locationInView(nullptr);
    if (auto cell = cellForRowAtIndexPath(*p)) cell->setHighlighted(true);
}

// A finger that wanders off where it went down drags; it selects nothing.
void UITableView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (!touchedRow_ || touches.empty()) return;
    CGPoint here = touches.front()->locationInView(nullptr);
    // Example: a move of 6 across and 8 down is exactly 10 points away, not under the slop, so the
    // highlight ends and the touch will select nothing.
    if (std::hypot(here.x - touchStart_.x, here.y - touchStart_.y) < kTapSlop) return;
    if (auto cell = cellForRowAtIndexPath(*touchedRow_)) cell->setHighlighted(false);
    touchedRow_.reset();
}

void UITableView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    // Selection happens only when the finger lifts over the same row it went down on.
    auto touched = touchedRow_;
    touchedRow_.reset();
    touchIgnored_ = false;
    if (!touched) return;
    if (auto cell = cellForRowAtIndexPath(*touched)) cell->setHighlighted(false);
    if (touches.empty()) return;
    auto p = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (p && *p == *touched) userSelect(*p);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*) {
    touchIgnored_ = false;
    if (touchedRow_)
        if (auto cell = cellForRowAtIndexPath(*touchedRow_)) cell->setHighlighted(false);
    touchedRow_.reset();
}

// ---- Swipe to delete ----------------------------------------------------------------------

void UITableView::handleSwipe(UIGestureRecognizer& recognizer) {
    // Acts only once the swipe is recognized.
    if (recognizer.state() != UIGestureRecognizerStateRecognized) return;
    auto& swipe = static_cast<UISwipeGestureRecognizer&>(recognizer);
    auto p = indexPathForRowAtPoint(swipe.locationInView(this));
    // A right swipe, a swipe over no row, or one over a different row while a button shows only
    // closes any open button.
    if (swipe.direction() == UISwipeGestureRecognizerDirectionRight || !p || (deleteRow_ && *deleteRow_ != *p)) {
        hideDeleteConfirmation();
        return;
    }
    if (!canSwipeToDelete(*p)) return;
    auto cell = cellForRowAtIndexPath(*p);
    // Rows not on screen have no cell to show the button on.
    if (!cell) return;
    auto del = delegate();
    // Without a delegate a fixed default title is used; with one, its answer is used as given.
    std::string title = del ? del->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, *p) : "删除";
    deleteRow_ = p;
    std::weak_ptr<UITableView> self = sharedAs<UITableView>();
    std::weak_ptr<UITableViewCell> weakCell = cell;
    // The row is looked up from the cell when the button is tapped, so the commit uses the row's
    // current path; a cell no longer on screen commits nothing. The button is hidden before the
    // data source hears of the delete.
    cell->showDeleteButton(title, [self, weakCell] {
        auto table = self.lock();
        auto c = weakCell.lock();
        if (!table || !c) return;
        auto row = table->indexPathForCell(c.get());
        if (!row) return;
        table->hideDeleteConfirmation();
        if (auto source = table->dataSource())
            source->tableViewCommitEditingStyle(*table, UITableViewCellEditingStyle::Delete, *row);
    });
}

// The data source must allow editing; a delegate, if present, must also answer the Delete style,
// while no delegate allows it outright.
bool UITableView::canSwipeToDelete(NSIndexPath indexPath) {
    auto source = dataSource();
    if (!source || !source->tableViewCanEditRowAtIndexPath(*this, indexPath)) return false;
    auto del = delegate();
    return !del || del->tableViewEditingStyleForRowAtIndexPath(*this, indexPath) == UITableViewCellEditingStyle::Delete;
}

bool UITableView::swipeShouldBegin(const UIGestureRecognizer& recognizer) {
    // While a button shows, either direction may begin, so any swipe can put it away.
    if (deleteRow_) return true;
    auto& swipe = static_cast<const UISwipeGestureRecognizer&>(recognizer);
    if (swipe.direction() != UISwipeGestureRecognizerDirectionLeft) return false;
    auto p = indexPathForRowAtPoint(swipe.locationInView(this));
    return p && canSwipeToDelete(*p);
}

void UITableView::hideDeleteConfirmation() {
    // recycle already clears deleteRow_ for a cell leaving the screen, so a recorded row off
    // screen has no cell to hide.
    if (!deleteRow_) return;
    if (auto cell = cellForRowAtIndexPath(*deleteRow_)) cell->hideDeleteButton(true);
    deleteRow_.reset();
}
