/*
 * Finds a member's position by name in the shape and returns the value at the same index.
 */
#include "engine/io/NrbfObject.h"

namespace engine {

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    const auto& members = shape_->members;
    for (std::size_t i = 0; i < members.size() && i < values_.size(); ++i) {
        if (members[i].name == name) return &values_[i];
    }
    return nullptr;
}

}  // namespace engine
