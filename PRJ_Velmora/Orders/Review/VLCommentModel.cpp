/*
 * Builds a review from a server record and precomputes the heights its row is laid out by.
 * fillFromDic copies the text fields and the picture records, then computes the heights.
 * pictureURL reads one picture record at a time.
 */
#include "Orders/Review/VLCommentModel.h"

#include "Catalogue/Goods/VLGoodsText.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<VLCommentModel> VLCommentModel::modelCommentDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    auto model = std::make_shared<VLCommentModel>();
    model->fillFromDic(record);
    return model;
}

void VLCommentModel::fillFromDic(const Value& record) {
    headUrl = vlgoods::text(record["HeadUrl"]);
    nickName = vlgoods::text(record["NickName"]);
    createTime = vlgoods::text(record["CreateTime"]);
    reviewText = vlgoods::text(record["ReviewText"]);
    imgs = record["Imgs"];
    adjustGoodsDetailsHeight();
    adjustOffset();
}

void VLCommentModel::adjustOffset() {
    offsetHeight = vlgoods::textHeight(reviewText, 14, vlgoods::screenWidth() - 30);
}

void VLCommentModel::adjustGoodsDetailsHeight() {
    adjustOffset();
    commentType = pictureCount() > 0;
    // With a text 40 points high and pictures, contentHeight is 125 and rowHeight 200; without
    // pictures they are 40 and 115.
    contentHeight = offsetHeight + (commentType ? 85 : 0);
}

std::string VLCommentModel::pictureURL(std::size_t index) const {
    // This covers an index past the end and an imgs value that is not an array, since pictureCount
    // is then 0.
    if (index >= pictureCount()) return {};
    return vlgoods::text(asNSDictionary(imgs[index])["ImgUrl"]);
}
