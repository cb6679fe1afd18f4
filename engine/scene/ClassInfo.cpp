/*
 * Finds a saved field or callable method by exact name in a linear scan; the first match wins, and
 * an unknown name gives null.
 */
#include "engine/scene/ClassInfo.h"

namespace engine {

const FieldDesc* ClassInfo::FindField(std::string_view fieldName) const {
    for (const FieldDesc& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const MethodDesc* ClassInfo::FindMethod(std::string_view methodName) const {
    for (const MethodDesc& m : methods) {
        if (m.name == methodName) return &m;
    }
    return nullptr;
}

}  // namespace engine
