/*
 * Builds message models from server records: modelNewDic rejects anything that is not a
 * dictionary, then modelNewDicInto copies six keyed fields through optionalReplyText, so a key the
 * record lacks leaves its field unset.
 */
#include "AppCore/News/VLNewsModel.h"

#include "AppCore/Network/VLReplyText.h"

std::shared_ptr<VLNewsModel> VLNewsModel::modelNewDic(const Value& object) {
    if (!object.isDictionary()) return nullptr;
    auto model = std::make_shared<VLNewsModel>();
    model->modelNewDicInto(object);
    return model;
}

void VLNewsModel::modelNewDicInto(const Value& record) {
    title = optionalReplyText(record["Title"]);
    content = optionalReplyText(record["MsgContent"]);
    time = optionalReplyText(record["CreateTimeStr"]);
    messageID = optionalReplyText(record["ID"]);
    msgType = optionalReplyText(record["MsgType"]);
    urlStr = optionalReplyText(record["Url"]);
}
