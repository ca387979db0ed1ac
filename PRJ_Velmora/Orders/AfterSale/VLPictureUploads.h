#pragma once
// The picked pictures of the after-sale and review forms, sent to the shop one at a time
// in pick order; each reply's {ImgUrl} record is kept in that order. A failed upload stops
// the chain where it is: sending again goes on from that picture with the records so far.
// A new pick, or a restart, starts again from the first picture with no records.

#include <functional>
#include <memory>

#include "Orders/AfterSale/VLPickedPictures.h"
#include "foundation/Value.h"

class VLPictureUploads : public std::enable_shared_from_this<VLPictureUploads> {
public:
    void setPictures(std::shared_ptr<VLPictureList> pictures);
    void restart();

    // Uploads the pictures not sent yet, then calls `allSent`; stops at the first failure
    // and calls `failed`. Both run on the main queue; neither runs once the chain is gone.
    void send(std::function<void()> allSent, std::function<void()> failed);

    const Value& records() const { return records_; }
    int sent() const { return sent_; }

private:
    std::shared_ptr<VLPictureList> pictures_;
    Value records_ = Value::mutableArray();
    int sent_ = 0;
};
