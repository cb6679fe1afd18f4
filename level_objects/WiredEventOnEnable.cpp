/*
 * Exposes the callback list as a data field, so that the calls made on enabling are wired in data.
 */
#include "level_objects/WiredEventOnEnable.h"

#include "engine/scene/Fields.h"

void WiredEventOnEnable::Describe(engine::Fields<WiredEventOnEnable>& f) {
    f("onEnable", &WiredEventOnEnable::onEnable);
}
