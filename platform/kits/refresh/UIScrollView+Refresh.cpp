/*
 * Keeps a scroll view's header and footer as associated objects under two keys; replace detaches
 * the previous component before the new one is stored and attached.
 */
#include "kits/refresh/UIScrollView+Refresh.h"

namespace {
// Only the addresses of these two serve as keys; as distinct objects they have distinct addresses,
// and their values are never read.
const char kHeaderKey = 0;
const char kFooterKey = 0;

template <class T>
void replace(UIScrollView& scroll, const void* key, std::shared_ptr<T> next) {
    if (auto old = scroll.associatedObject(key).template objectAs<T>()) {
        // Setting the same component again is a no-op, so it is not detached and re-attached.
        if (old == next) return;
        old->detach();
    }
    // A null component empties the slot, leaving nothing attached.
    scroll.setAssociatedObject(key, next ? Value::object(next) : Value());
    if (next) next->attachTo(scroll);
}
}  // namespace

std::shared_ptr<RefreshHeader> refreshHeader(const UIScrollView& scroll) {
    return scroll.associatedObject(&kHeaderKey).objectAs<RefreshHeader>();
}

void setRefreshHeader(UIScrollView& scroll, std::shared_ptr<RefreshHeader> header) {
    replace(scroll, &kHeaderKey, std::move(header));
}

std::shared_ptr<RefreshFooter> refreshFooter(const UIScrollView& scroll) {
    return scroll.associatedObject(&kFooterKey).objectAs<RefreshFooter>();
}

void setRefreshFooter(UIScrollView& scroll, std::shared_ptr<RefreshFooter> footer) {
    replace(scroll, &kFooterKey, std::move(footer));
}
