#pragma once
// The look both app base boards give themselves once their view has loaded: a white view,
// a white translucent navigation bar with a grey typewriter title and, on boards that are
// not a tab's root, the "返回" back item that pops the board.

#include <memory>

class QXViewBoard;
class UIBarButtonItem;

// Answers the back item it set, or nothing on a tab root.
std::shared_ptr<UIBarButtonItem> applyBoardStyle(QXViewBoard& board);

// Where the status and navigation bars end: boards lie under both from system 7 on, under
// the navigation bar alone before.
double barsBottom();
