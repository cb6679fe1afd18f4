/*
 * Turns the object every frame by speed times the frame time, so the rate doesn't depend on the
 * frame rate.
 */
#include "level_objects/RingParticleScript.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

void RingParticleScript::Describe(engine::Fields<RingParticleScript>& f) { f("speed", &RingParticleScript::speed); }

void RingParticleScript::Update() { transform().Rotate(speed * engine::Time::DeltaTime(), engine::Space::Self); }
