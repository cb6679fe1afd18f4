/*
 * Registers the whole settings block as one field named settings.
 */
#include "engine/graphics/SceneRenderSettings.h"

#include "engine/scene/Fields.h"

namespace engine {

void SceneRenderSettings::Describe(Fields<SceneRenderSettings>& f) { f("settings", &SceneRenderSettings::settings); }

}  // namespace engine
