#pragma once
// One shopper's review of a goods, with the heights its row is laid out by: the text in
// 14-point type at screen width − 30, plus a 75-point picture strip and its margins when
// the review has pictures.

#include <memory>
#include <string>

#include "foundation/Value.h"

class VLCommentModel : public NSObject {
public:
    // A new review from a review record; nothing for anything but a dictionary.
    static std::shared_ptr<VLCommentModel> modelCommentDic(const Value& record);
    std::string className() const override { return "VLCommentModel"; }

    // Fills from the record, then computes the heights.
    void fillFromDic(const Value& record);
    void adjustGoodsDetailsHeight();
    void adjustOffset();

    // A review row is this high.
    double rowHeight() const { return contentHeight + 75; }
    std::size_t pictureCount() const { return imgs.isArray() ? imgs.count() : 0; }
    // The ImgUrl of the picture record at the index; empty when there is none.
    std::string pictureURL(std::size_t index) const;

    std::string headUrl, nickName, createTime, reviewText;
    Value imgs = Value::mutableArray();  // the picture records {ImgUrl} as received
    double offsetHeight = 0;
    double contentHeight = 0;
    bool commentType = false;  // the review has pictures
};
