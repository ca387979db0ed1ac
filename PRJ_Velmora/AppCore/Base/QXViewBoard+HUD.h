#pragma once
// The app's one progress overlay, reachable from every board. The overlay belongs to no
// board: any board may hide what another showed.

#include <memory>
#include <string>

class QXViewBoard;
class UIImage;

// Stays until hidden; leaves the navigation bar and the tab bar usable.
void showLoadingWithStatus(QXViewBoard& board, const std::string& status);
// exclusion 0: whole screen covered; 1: top edge free; 2: tab bar free; 3: both free.
void showLoadingWithStatusMaskWithout(QXViewBoard& board, const std::string& status, int exclusion);
// These three dismiss themselves after a time that grows with the text.
void showWithStatus(QXViewBoard& board, const std::string& status);
void showSuccess(QXViewBoard& board, const std::string& status);
void showError(QXViewBoard& board, const std::string& status);
void hideHud(QXViewBoard& board);
// From now on any board leaving the screen hides the overlay, whichever board showed it.
// Every overlay shown through a board installs this; code that shows one straight through
// the kit calls it first, so its overlay leaves with the board as well.
void hideOverlayWhenBoardsLeave();
// An image of the overlay's resource bundle.
std::shared_ptr<UIImage> imageWithName(QXViewBoard& board, const std::string& name);
