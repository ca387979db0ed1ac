#pragma once
// A dequeued cell, or a new default-style one that a block sets up.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

class UITableView;
class UITableViewCell;

// The block sees only a newly made cell.
std::shared_ptr<UITableViewCell> dequeueReusableCellWithId(UITableView& table, const std::string& identifier,
                                                           const std::function<void(UITableViewCell&)>& construct = {});

QXCONTROLS_EXPORT_END
