#pragma once
// The process-wide keyboard watcher: objects register a block for the keyboard coming up
// and one for it going away; each runs with the keyboard's end frame, the animation
// duration and the notification's whole user info. Registrations are keyed weakly by
// their object, so an object that goes away drops out by itself.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "foundation/NSMapTable.h"
#include "foundation/NotificationCenter.h"
#include "uikit/CGGeometry.h"

class QXKeyboardObserver : public NSObject {
public:
    using KeyboardBlock = std::function<void(CGRect endFrame, double duration, const Value& userInfo)>;
    using BlockTable = NSMapTable<KeyboardBlock>;

    // Made on first use, from any thread, and kept until the process ends.
    static std::shared_ptr<QXKeyboardObserver> sharedManager();
    // A new observer, listening to the keyboard from now on.
    static std::shared_ptr<QXKeyboardObserver> make();
    ~QXKeyboardObserver() override;

    const std::shared_ptr<BlockTable>& keyboardWillShowBlocks() const { return willShowBlocks_; }
    void setKeyboardWillShowBlocks(std::shared_ptr<BlockTable> table) { willShowBlocks_ = std::move(table); }
    const std::shared_ptr<BlockTable>& keyboardWillHideBlocks() const { return willHideBlocks_; }
    void setKeyboardWillHideBlocks(std::shared_ptr<BlockTable> table) { willHideBlocks_ = std::move(table); }

    // A missing object changes nothing; an empty block leaves that kind as it was; a
    // given one replaces the object's earlier block of its kind.
    void addKeyboardObserver(const std::shared_ptr<void>& object, KeyboardBlock willShowBlock, KeyboardBlock willHideBlock);
    void removeKeyboardObserver(const std::shared_ptr<void>& object);

    void an_keyboardWillShowNotification(const NSNotification& notification);
    void an_keyboardWillHiddenNotification(const NSNotification& notification);

    std::string className() const override { return "QXKeyboardObserver"; }

    QXKeyboardObserver();  // use make(): observing starts once the object is shared

private:
    static void callBlocks(const BlockTable* table, const NSNotification& notification);
    std::shared_ptr<BlockTable> willShowBlocks_;
    std::shared_ptr<BlockTable> willHideBlocks_;
};

QXCONTROLS_EXPORT_END
