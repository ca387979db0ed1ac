#include "Orders/Address/VLEntity.h"

std::shared_ptr<VLEntity> VLEntity::entityWithId(std::int64_t entityId, std::string name) {
    auto entity = std::make_shared<VLEntity>();
    entity->setEntityId(entityId);
    entity->setName(std::move(name));
    return entity;
}
