/*
 * Names a burst's time and count so that data files can set them.
 */
#include "engine/particles/ParticleBurst.h"

#include "engine/scene/Fields.h"

namespace engine {

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f("time", &ParticleBurst::time);
    f("count", &ParticleBurst::count);
}

}  // namespace engine
