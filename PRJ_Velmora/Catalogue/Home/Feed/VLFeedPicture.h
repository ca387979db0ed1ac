#pragma once
// What the home feed's cells share: the picture of a content model (urlImage of a goods
// or a web link, thumb of an album) shown through the image cache, and the pale band that
// closes a block. Any other object has no picture: the view keeps what it shows.

#include <functional>
#include <memory>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class UIButton;
class UIImageView;
class UIView;

using VLFeedTapBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;

void showFeedPicture(UIImageView& view, const std::shared_ptr<NSObject>& model);
void showFeedPicture(UIButton& button, const std::shared_ptr<NSObject>& model);
// A picture button with the empty-picture grey.
std::shared_ptr<UIButton> feedPictureButton(CGRect frame);
// A view of the page grey (245, 246, 247).
std::shared_ptr<UIView> feedBand(CGRect frame);
// A tile that calls the block with the model when tapped: a clear view holding a grey
// square picture of the model's urlImage, its name (2 lines, grey, 14 pt) and "￥price" in red.
std::shared_ptr<UIView> feedGoodsTile(CGRect frame, CGFloat side, const std::shared_ptr<NSObject>& model,
                                      const VLFeedTapBlock& block);
// Calls the block with the model on a tap of the view (a recognizer added to it).
void onFeedTap(UIView& view, const std::shared_ptr<NSObject>& model, const VLFeedTapBlock& block);
