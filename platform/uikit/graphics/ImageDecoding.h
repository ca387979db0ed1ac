#pragma once
// Decoding downloaded pictures away from the main loop. The web view's pictures and the
// image download cache share one queue for it, so the frames the main loop draws never
// wait on a decoder.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

class DispatchQueue;
class UIImage;

// The serial queue that decodes pictures and reads and writes their files.
DispatchQueue& imageWorkQueue();

// For reading and decoding pictures that touch no shared file: each call gives the next
// of a few serial queues in turn, so that one large picture does not hold up the rest.
DispatchQueue& imageDecodeQueue();

// PNG or JPEG bytes as a picture at the given scale; nullptr for anything else and for
// a picture of more pixels than a picture may have, with the reason in `why` when given
// (ImageCodec::decode). Given the pixels it is shown at, a JPEG may be decoded smaller:
// its size in points stays, its scale drops with the pixels left out. Safe on any thread.
std::shared_ptr<UIImage> decodeImageBytes(const std::string& bytes, double scale = 1, std::string* why = nullptr,
                                          int fitWidth = 0, int fitHeight = 0);

// Decodes on the image queue and hands the result to `done` on a later turn of the main
// loop: the picture, or nullptr and why it was refused.
void decodeImageInBackground(std::string bytes, double scale,
                             std::function<void(std::shared_ptr<UIImage>, const std::string& why)> done);

VELMORA_PLATFORM_EXPORT_END
