#pragma once
// What the home board and the search board do alike around their search field: ask the
// shop for the hot words, and put a "取消" button in the bar while the suggestions show.

#include <cstddef>
#include <functional>
#include <memory>

#include "foundation/Value.h"

class UIButton;

// The most hot words the suggestions take from a reply, more than any screen holds: each is
// a button of the one row, so the rest of a list that claims more are left out with a line.
inline constexpr std::size_t kMaxHotWords = 1000;

// Asks "Product/ProductHotsTarget"; the reply's Data goes to the block on the main queue, a
// list cut to its first kMaxHotWords. A failed request does nothing: the field stays usable
// without suggestions.
void askHotWords(std::function<void(const Value& data)> take);

// The bar's 37 × 44 "取消" button, grey 14-point text on clear, running the block when tapped.
std::shared_ptr<UIButton> searchCancelButton(std::function<void()> onTap);
