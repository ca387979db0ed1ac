#pragma once
// The base of every board: two set-up hooks run when the view loads (commonInit, then
// setUpSubViews), a flag for boards at the root of a tab, and pop operations that know
// whether the board was pushed or presented.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <memory>

#include "uikit/UIViewController.h"

class QXViewBoard : public UIViewController {
public:
    std::string className() const override { return "QXViewBoard"; }

    // Subclasses call the inherited viewDidLoad first: it makes the navigation bar opaque
    // and runs commonInit, then setUpSubViews.
    void viewDidLoad() override;
    virtual void commonInit() {}
    virtual void setUpSubViews() {}
    // The platform's call, through a hook a category may wrap for every board.
    void viewWillDisappear(bool animated) override;

    // Wraps the board in a navigation controller of its own, presented from the given one.
    void presentModalFrom(const std::shared_ptr<UIViewController>& presenter);
    // A presented board's navigation controller is dismissed; a pushed board pops.
    virtual void popBoard();
    virtual void popToRoot();

    bool isTop() const { return isTop_; }
    virtual void setIsTop(bool isTop) { isTop_ = isTop; }
    // 1 once presented with presentModalFrom, else 0.
    std::int64_t transitType() const { return transitType_; }

    struct Hooks {
        MethodHook<void(QXViewBoard&, bool)> viewWillDisappear;
    };
    static Hooks& hooks();

private:
    bool isTop_ = false;
    std::int64_t transitType_ = 0;
};

QXCONTROLS_EXPORT_END
