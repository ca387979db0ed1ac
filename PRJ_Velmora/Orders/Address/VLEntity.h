#pragma once
// A region: an id and a name, one part of a delivery address or one row of a region list.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"

class VLEntity : public NSObject {
public:
    static std::shared_ptr<VLEntity> entityWithId(std::int64_t entityId, std::string name);
    // A region record of the region list ({Value, Name}); nothing for anything but a dictionary.
    static std::shared_ptr<VLEntity> entityFromDic(const Value& record);
    std::string className() const override { return "VLEntity"; }

    std::int64_t entity_id() const { return entityId_; }
    void setEntity_id(std::int64_t entityId) { entityId_ = entityId; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::int64_t entityId_ = 0;
    std::string name_;
};

// A region part of a model that may have none: a message to nothing answers 0 and nil.
inline std::int64_t regionId(const std::shared_ptr<VLEntity>& entity) { return entity ? entity->entity_id() : 0; }
inline std::string regionName(const std::shared_ptr<VLEntity>& entity) { return entity ? entity->name() : std::string(); }
