/*
 * Describes the renderer's fields and reports its life cycle to the render registry: Expect and
 * Forget pair up on attach and detach, Add and Remove on activation and deactivation. Setting
 * enabled changes only the field, so a disabled renderer on an active object stays listed.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f("sharedMaterials", &MeshRenderer::sharedMaterials);
    f("enabled", &MeshRenderer::enabled);
    f("castShadows", &MeshRenderer::castShadows);
    f("receiveShadows", &MeshRenderer::receiveShadows);
    f("isStatic", &MeshRenderer::isStatic);
}

void MeshRenderer::OnAttached() { RenderRegistry::For(*this).meshRenderers.Expect(); }

void MeshRenderer::OnDetached() { RenderRegistry::For(*this).meshRenderers.Forget(); }

void MeshRenderer::OnActivated() { RenderRegistry::For(*this).meshRenderers.Add(*this, drawPlace_); }

void MeshRenderer::OnDeactivated() { RenderRegistry::For(*this).meshRenderers.Remove(*this, drawPlace_); }

}  // namespace engine
