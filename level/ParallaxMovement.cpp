/*
 * Sets its own x to the target's x times the multiplier and keeps y and z: a target at 10 with 0.5
 * gives 5.
 */
#include "level/ParallaxMovement.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

void ParallaxMovement::Describe(engine::Fields<ParallaxMovement>& f) {
    f("target", &ParallaxMovement::target);
    f("multiplier", &ParallaxMovement::multiplier);
}

void ParallaxMovement::LateUpdate() {
    if (!target) return;
    engine::Vector3 p = transform().Position();
    p.x = target->Position().x * multiplier;
    transform().SetPosition(p);
}
