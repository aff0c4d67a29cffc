#include "ZentorCore/api/CreatedEntity.h"

namespace zentor {

CreatedEntity CreatedEntity::fromJson(const Json& json) {
    requireObject(json);
    CreatedEntity entity;
    entity.id = decodeRequiredId(json, "id");
    entity.name = decodeLenientString(json, "name");
    entity.status = decodeLenientString(json, "status");
    return entity;
}

}  // namespace zentor
