/*
 * Listens for the keyboard show and hide notifications and passes each one to the blocks
 * registered in two map tables, one table per kind. make subscribes the new observer once it is
 * shared, and the destructor unsubscribes it and empties both tables. The tables can be replaced
 * through setters, and every use checks them for null.
 */
#include "QXControls/Utils/QXKeyboardObserver/QXKeyboardObserver.h"

#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/values/NSValue.h"

std::shared_ptr<QXKeyboardObserver> QXKeyboardObserver::sharedManager() {
    static const auto shared = make();  // thread-safe once-only initialisation
    return shared;
}

// Both tables hold their keys weakly and their blocks strongly, so a block lasts until its object
// goes away or it is removed.
QXKeyboardObserver::QXKeyboardObserver()
    : willShowBlocks_(BlockTable::weakToStrongObjectsMapTable()),
      willHideBlocks_(BlockTable::weakToStrongObjectsMapTable()) {}

std::shared_ptr<QXKeyboardObserver> QXKeyboardObserver::make() {
    auto observer = std::make_shared<QXKeyboardObserver>();
    auto& center = NotificationCenter::defaultCenter();
    // Subscribing happens after make_shared, because addObserver takes the shared observer.
    center.addObserver(observer, &QXKeyboardObserver::an_keyboardWillShowNotification, UIKeyboardWillShowNotification);
    center.addObserver(observer, &QXKeyboardObserver::an_keyboardWillHiddenNotification, UIKeyboardWillHideNotification);
    return observer;
}

QXKeyboardObserver::~QXKeyboardObserver() {
    auto& center = NotificationCenter::defaultCenter();
    // Removal goes by raw pointer, which still works while the observer is being destroyed.
    center.removeObserver(this, UIKeyboardWillShowNotification);
    center.removeObserver(this, UIKeyboardWillHideNotification);
    if (willShowBlocks_) willShowBlocks_->removeAllObjects();
    if (willHideBlocks_) willHideBlocks_->removeAllObjects();
}

void QXKeyboardObserver::addKeyboardObserver(const std::shared_ptr<void>& object, KeyboardBlock willShowBlock,
                                             KeyboardBlock willHideBlock) {
    if (!object) return;
    // An empty block is skipped, so the object's earlier block of that kind stays in place.
    if (willHideBlock && willHideBlocks_) willHideBlocks_->setObject(std::move(willHideBlock), object);
    if (willShowBlock && willShowBlocks_) willShowBlocks_->setObject(std::move(willShowBlock), object);
}

void QXKeyboardObserver::removeKeyboardObserver(const std::shared_ptr<void>& object) {
    if (!object) return;
    // Looked up by the object's address, the same identity that add used as the key.
    if (willShowBlocks_) willShowBlocks_->removeObjectForKey(object.get());
    if (willHideBlocks_) willHideBlocks_->removeObjectForKey(object.get());
}

void QXKeyboardObserver::an_keyboardWillShowNotification(const NSNotification& notification) {
    callBlocks(willShowBlocks_.get(), notification);
}

void QXKeyboardObserver::an_keyboardWillHiddenNotification(const NSNotification& notification) {
    callBlocks(willHideBlocks_.get(), notification);
}

void QXKeyboardObserver::callBlocks(const BlockTable* table, const NSNotification& notification) {
    if (!table) return;
    const Value& userInfo = notification.userInfo();
    // The frame and the duration are read once per notification and shared by all the blocks.
    CGRect endFrame = CGRectFromValue(userInfo[UIKeyboardFrameEndUserInfoKey]);
    double duration = userInfo[UIKeyboardAnimationDurationUserInfoKey].doubleValue();
    // The keys as they stand now; each block is fetched when its turn comes, so one that a
    // block removed or replaced on the way is not called in its old form.
    for (const auto& key : table->keyEnumerator())
        if (auto block = table->objectForKey(key.get())) block(endFrame, duration, userInfo);
}
