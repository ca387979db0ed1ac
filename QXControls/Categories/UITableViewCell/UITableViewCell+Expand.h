#pragma once
// The short cell initialiser: a cell of the given class in the default style, made
// through that class's own style-and-identifier constructor; and the class's nib, named
// after the class, in the main bundle.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UINib.h"
#include "uikit/scroll/UITableViewCell.h"

template <class Cell = UITableViewCell>
std::shared_ptr<Cell> initWithReuseIdentifier(const std::string& reuseIdentifier) {
    return std::make_shared<Cell>(UITableViewCellStyle::Default, reuseIdentifier);
}

template <class Cell = UITableViewCell>
std::shared_ptr<UINib> nib() {
    return UINib::nibWithNibName(Cell(UITableViewCellStyle::Default, "").className(), NSBundle::mainBundle());
}

QXCONTROLS_EXPORT_END
