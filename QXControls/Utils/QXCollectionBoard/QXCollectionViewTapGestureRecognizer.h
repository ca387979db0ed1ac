#pragma once
// The tap recogniser the waterfall view puts on its item views; its own class tells the
// view's recognisers apart from everybody else's.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/UITapGestureRecognizer.h"

class QXCollectionViewTapGestureRecognizer : public UITapGestureRecognizer {
public:
    using UITapGestureRecognizer::UITapGestureRecognizer;
    std::string className() const override { return "QXCollectionViewTapGestureRecognizer"; }
};

QXCONTROLS_EXPORT_END
