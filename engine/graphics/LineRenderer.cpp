/*
 * Describes the line's data fields and ties its registry entry to attachment and activation. The
 * enabled flag is a plain field that does not touch the registry, so being listed does not mean
 * the line is enabled.
 */
#include "engine/graphics/LineRenderer.h"

#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

void LineRenderer::Describe(Fields<LineRenderer>& f) {
    f("sharedMaterials", &LineRenderer::sharedMaterials)("positions", &LineRenderer::positions);
    f("widthMultiplier", &LineRenderer::widthMultiplier)("enabled", &LineRenderer::enabled);
}

void LineRenderer::OnAttached() { RenderRegistry::For(*this).lineRenderers.Expect(); }

void LineRenderer::OnDetached() { RenderRegistry::For(*this).lineRenderers.Forget(); }

void LineRenderer::OnActivated() { RenderRegistry::For(*this).lineRenderers.Add(*this, drawPlace_); }

void LineRenderer::OnDeactivated() { RenderRegistry::For(*this).lineRenderers.Remove(*this, drawPlace_); }

}  // namespace engine
