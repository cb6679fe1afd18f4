#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectId.h"

namespace engine {

/// What writing values needs: the local id each referenced object gets in
/// the file being written.
class SaveContext {
public:
    /// A game object's id also stands for its transform, as when reading.
    void AddObject(const Object& object, std::int64_t localId);
    /// The object's local id; 0 (none) for none or an object outside the file.
    std::int64_t LocalIdOf(ObjectId id) const;

private:
    std::unordered_map<ObjectId, std::int64_t> ids_;
};

}  // namespace engine
