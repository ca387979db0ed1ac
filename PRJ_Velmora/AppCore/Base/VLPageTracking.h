#pragma once
// Page views of the app's boards, reported to the crash and performance monitor under the
// app's monitor id and the board's title at that moment.

class UIViewController;

void trackPageBegin(const UIViewController& board);
void trackPageEnd(const UIViewController& board);
