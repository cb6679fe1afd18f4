/*
 * Adds a turn of rotationValues times the frame time, in the object's own space, every frame.
 */
#include "level_objects/Rotator.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

void Rotator::Describe(engine::Fields<Rotator>& f) { f("rotationValues", &Rotator::rotationValues); }

void Rotator::Update() { transform().Rotate(rotationValues * engine::Time::DeltaTime(), engine::Space::Self); }
