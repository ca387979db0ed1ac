/*
 * Shows session frames in a layer. The factory links the layer to its session (weakly from the
 * layer's side), and showFrame sets each frame as contents, cropped to the layer's proportions
 * under aspect-fill gravity.
 */
#include "capture/AVCaptureVideoPreviewLayer.h"

#include "capture/AVCaptureSession.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<AVCaptureVideoPreviewLayer> AVCaptureVideoPreviewLayer::layerWithSession(
    const std::shared_ptr<AVCaptureSession>& session) {
    auto layer = std::make_shared<AVCaptureVideoPreviewLayer>();
    layer->session_ = session;
    if (session) session->addPreviewLayer(layer);
    return layer;
}

void AVCaptureVideoPreviewLayer::showFrame(const std::shared_ptr<UIImage>& frame) {
    CGSize bounds = this->bounds().size, size = frame->size();
    if (gravity_ != AVLayerVideoGravityResizeAspectFill || bounds.width <= 0 || bounds.height <= 0 || size.width <= 0 ||
        size.height <= 0) {
        setContents(frame);
        return;
    }
    double aspect = bounds.width / bounds.height;
    // Example: a 640x480 frame in a 300x300 layer gives aspect 1. The wider frame keeps its height
    // and takes the middle 480 columns, starting at x 80.
    CGRect cut = size.width / size.height > aspect
                     ? CGRectMake((size.width - size.height * aspect) / 2, 0, size.height * aspect, size.height)
                     : CGRectMake(0, (size.height - size.width / aspect) / 2, size.width, size.width / aspect);
    auto shown = frame->imageByCroppingToRect(cut);
    setContents(shown ? shown : frame);
}
