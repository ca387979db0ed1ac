/*
 * Builds the board's collection view when the view loads, and forwards the paging calls to the
 * inherited paging helpers with that view. The board registers itself weakly as the collection's
 * data source and delegate. The paging calls made before viewDidLoad pass a null collection.
 */
#include "QXControls/Utils/QXCollectionBoard/QXCollectionBoard.h"

#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewCell.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"

void QXCollectionBoard::viewDidLoad() {
    QXViewBoard::viewDidLoad();
    if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    auto root = view();
    // Fills the root view's bounds, and follows its size through the autoresizing mask.
    collectionView_ = std::make_shared<QXCollectionView>(root->bounds());
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The collection holds these weakly, so whoever owns the board keeps both roles alive.
    auto self = sharedAs<QXCollectionBoard>();
    collectionView_->setCollectionViewDataSource(std::static_pointer_cast<QXCollectionViewDataSource>(self));
    collectionView_->setCollectionViewDelegate(std::static_pointer_cast<QXCollectionViewDelegate>(self));
    root->addSubview(collectionView_);
}

// Passes the raw collection pointer (null before the view loads) and a weak reference to the
// board.
void QXCollectionBoard::showsRefreshHeader() { installHeader(collectionView_.get(), weak_from_this()); }
void QXCollectionBoard::hidesRefreshHeader() { removeHeader(collectionView_.get()); }

void QXCollectionBoard::showsRefreshFooterWithAuto(bool automatic) {
    installFooter(collectionView_.get(), automatic, weak_from_this());
}

void QXCollectionBoard::hidesRefreshFooter() { removeFooter(collectionView_.get()); }

void QXCollectionBoard::reloadDataWithNoMoreData(bool noMoreData) {
    // Before the view loads there is nothing to reload or end.
    if (!collectionView_) return;
    collectionView_->reloadData();
    endRefreshing(collectionView_.get(), noMoreData);
}

void QXCollectionBoard::cleanNoMoreDataState() { cleanNoMoreData(collectionView_.get()); }
void QXCollectionBoard::autoRefreshing() { beginHeaderRefreshing(collectionView_.get()); }

// With zero items, layout places nothing and shows the empty view, if one is set.
std::int64_t QXCollectionBoard::numberOfViewsInCollectionView(QXCollectionView&) { return 0; }

std::shared_ptr<UIView> QXCollectionBoard::collectionViewViewAtIndex(QXCollectionView& collectionView, std::int64_t) {
    // The pool mixes every class it was given, so this may return any class that was pooled. A new
    // cell starts with a zero frame, which the visibility pass replaces with the item's rectangle.
    if (auto view = collectionView.dequeueReusableView()) return view;
    return std::make_shared<QXCollectionViewCell>(CGRectZero);
}

// 0 makes each item as high as its column is wide.
double QXCollectionBoard::heightForViewAtIndex(std::int64_t) { return 0; }
