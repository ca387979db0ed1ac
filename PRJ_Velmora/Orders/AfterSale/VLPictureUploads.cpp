/*
 * Uploads the picked pictures one at a time through VLApplyModel::applyUpLoadImageArray, handing
 * it the list and the index sent_. Each success appends the reply's record, advances sent_ and
 * calls send again, so the chain ends in allSent once sent_ reaches the list's size. setPictures
 * and restart zero sent_ and empty records_. The callbacks hold only a weak pointer, and
 * weak_from_this is empty unless a shared_ptr owns the object.
 */
#include "Orders/AfterSale/VLPictureUploads.h"

#include "Orders/AfterSale/VLApplyModel.h"
#include "foundation/Log.h"

void VLPictureUploads::setPictures(std::shared_ptr<VLPictureList> pictures) {
    pictures_ = std::move(pictures);
    restart();
}

void VLPictureUploads::restart() {
    sent_ = 0;
    records_ = Value::mutableArray();
}

void VLPictureUploads::send(std::function<void()> allSent, std::function<void()> failed) {
    if (!pictures_ || std::size_t(sent_) >= pictures_->size()) {
        if (allSent) allSent();
        return;
    }
    std::weak_ptr<VLPictureUploads> weak = weak_from_this();
    VLApplyModel::applyUpLoadImageArray(
        *pictures_, sent_,
        [weak, allSent, failed](const Value& record) {
            auto self = weak.lock();
            if (!self) return;
            NSLog("uploaded %s", record.description().c_str());
            self->records_.add(record);
            ++self->sent_;
            self->send(allSent, failed);
        },
        [weak, failed](const std::shared_ptr<NSError>&) {
            if (weak.lock() && failed) failed();
        });
}
