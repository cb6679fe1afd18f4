/*
 * Names the emitter shape's settings for data; the particle system turns them into start positions
 * and directions.
 */
#include "engine/particles/ParticleShapeModule.h"

#include "engine/scene/Fields.h"

namespace engine {

void ParticleShapeModule::Describe(Fields<ParticleShapeModule>& f) {
    f("enabled", &ParticleShapeModule::enabled);
    f("shapeType", &ParticleShapeModule::shapeType);
    f("angle", &ParticleShapeModule::angle);
    f("radius", &ParticleShapeModule::radius);
}

}  // namespace engine
