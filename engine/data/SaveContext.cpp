/*
 * Maps object ids to the local ids of a file being written, with 0 for ids not added.
 */
#include "engine/data/SaveContext.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SaveContext::AddObject(const Object& object, std::int64_t localId) {
    ids_[object.Id()] = localId;
    // emplace keeps an entry the transform already has.
    if (const auto* go = dynamic_cast<const GameObject*>(&object)) ids_.emplace(go->transform().Id(), localId);
}

std::int64_t SaveContext::LocalIdOf(ObjectId id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? 0 : it->second;
}

}  // namespace engine
