#include "engine/graphics/GraphicsClasses.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {

void GraphicsClasses::Register() {
    ClassRegistry::Register<Camera>("Camera");
    ClassRegistry::Register<Material>("Material");
    ClassRegistry::Register<Texture2D>("Texture2D");
    ClassRegistry::Register<MeshFilter>("MeshFilter");
    ClassRegistry::Register<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
