/*
 * Looks up shared ramp assets by enum value: each value is cast to an index and checked against
 * its list, so a list shorter than the enum yields null, not a read past the end.
 */
#include "level/RampData.h"

namespace {

template <class V>
bool InRange(const V& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

// The pointer leads into Curves itself, so it is valid only until that vector changes.
const engine::AnimationCurve* RampData::GetCurve(RampCurve curve) const {
    const int i = static_cast<int>(curve);
    return InRange(Curves, i) ? &Curves[static_cast<std::size_t>(i)] : nullptr;
}

std::shared_ptr<engine::Material> RampData::GetMaterial(RampMaterialType material) const {
    const int i = static_cast<int>(material);
    // An index within range may still name no asset, which also gives null.
    if (!InRange(Materials, i) || !Materials[static_cast<std::size_t>(i)]) return nullptr;
    return Materials[static_cast<std::size_t>(i)]->Get();
}

engine::Template* RampData::GetArrowTemplate(RampArrowType index) const {
    const int i = static_cast<int>(index);
    return InRange(ArrowTemplates, i) ? ArrowTemplates[static_cast<std::size_t>(i)].Get() : nullptr;
}
