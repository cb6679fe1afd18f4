/*
 * Binds each graphics class to the name by which data files refer to it.
 */
#include "engine/graphics/GraphicsClasses.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SceneRenderSettings.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

// Components such as Camera and assets such as Material go through the same call. The string is
// what files contain, so changing one breaks the files that use it, while the C++ class can be
// renamed freely. A new graphics class needs a line here before data can name it.
void GraphicsClasses::Register() {
    ClassRegistry::Register<Camera>("Camera");
    ClassRegistry::Register<Material>("Material");
    ClassRegistry::Register<Texture2D>("Texture2D");
    ClassRegistry::Register<MeshFilter>("MeshFilter");
    ClassRegistry::Register<LineRenderer>("LineRenderer");
    ClassRegistry::Register<MeshRenderer>("MeshRenderer");
    ClassRegistry::Register<Light>("Light");
    ClassRegistry::Register<LODGroup>("LODGroup");
    ClassRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    ClassRegistry::Register<RenderTexture>("RenderTexture");
    ClassRegistry::Register<SceneRenderSettings>("SceneRenderSettings");
}

}  // namespace engine
