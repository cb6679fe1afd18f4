/*
 * Picks one combine mode for two touching surfaces by rank and applies it to their two values.
 * Combine serves friction and bounce alike, since it takes plain numbers and modes, and depends on
 * Priority for the ranking.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace engine {

namespace {

// Ranks the modes apart from their enum values, which run in another order: Multiply is 1 and
// Minimum is 2, yet Multiply must beat Minimum.
int Priority(PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    // Reached only by a value outside the enum, which then ranks as Average.
    return 0;
}

}  // namespace

void PhysicMaterial::Describe(Fields<PhysicMaterial>& f) {
    f("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f("staticFriction", &PhysicMaterial::staticFriction);
    f("bounciness", &PhysicMaterial::bounciness);
    f("frictionCombine", &PhysicMaterial::frictionCombine);
    f("bounceCombine", &PhysicMaterial::bounceCombine);
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // The order of the arguments does not matter, as equal ranks mean equal modes. With 0.2 asking
    // for Minimum and 0.8 for Multiply, Multiply wins and gives 0.16.
    const PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine
