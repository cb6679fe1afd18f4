/*
 * Registers three animation types by name. LegacyAnimation goes under "Animation", so its lookup
 * name differs from its C++ name.
 */
#include "engine/anim/AnimationClasses.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void AnimationClasses::Register() {
    ClassRegistry::Register<Animator>("Animator");
    ClassRegistry::Register<LegacyAnimation>("Animation");
    ClassRegistry::Register<AnimatorController>("AnimatorController");
}

}  // namespace engine
