/*
 * Exposes OnAnimationEvent by name, so that an animation event can run the wired callback list.
 */
#include "level_objects/AnimationEventListener.h"

#include "engine/scene/Fields.h"

void AnimationEventListener::Describe(engine::Fields<AnimationEventListener>& f) {
    f("onAnimationEvent", &AnimationEventListener::onAnimationEvent);
    f.Method("OnAnimationEvent", &AnimationEventListener::OnAnimationEvent);
}
