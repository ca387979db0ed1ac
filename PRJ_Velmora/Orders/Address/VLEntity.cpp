/*
 * Makes region entities either from an id and a name, or from a list record whose "Value" key
 * gives the id and whose "Name" key gives the name.
 */
#include "Orders/Address/VLEntity.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

std::shared_ptr<VLEntity> VLEntity::entityWithId(std::int64_t entityId, std::string name) {
    auto entity = std::make_shared<VLEntity>();
    entity->setEntity_id(entityId);
    entity->setName(std::move(name));
    return entity;
}

std::shared_ptr<VLEntity> VLEntity::entityFromDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    return entityWithId(asInteger(record["Value"]), asNSString(record["Name"]).text());
}
