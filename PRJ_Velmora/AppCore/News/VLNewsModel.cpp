#include "AppCore/News/VLNewsModel.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {

std::optional<std::string> textOf(const Value& value) {
    Value text = asNSString(value);
    return text.isText() ? std::optional<std::string>(text.text()) : std::nullopt;
}

}  // namespace

std::shared_ptr<VLNewsModel> VLNewsModel::modelNewDic(const Value& object) {
    if (!object.isDictionary()) return nullptr;
    auto model = std::make_shared<VLNewsModel>();
    model->modelNewDicInto(object);
    return model;
}

void VLNewsModel::modelNewDicInto(const Value& record) {
    title = textOf(record["Title"]);
    content = textOf(record["MsgContent"]);
    time = textOf(record["CreateTimeStr"]);
    messageID = textOf(record["ID"]);
    msgType = textOf(record["MsgType"]);
    urlStr = textOf(record["Url"]);
}
