/*
 * Hands Speed to the sky manager for as long as this object lives, and withdraws the override when
 * it is destroyed.
 */
#include "level/OverrideSkybox.h"

#include "engine/scene/Fields.h"
#include "level/SkyboxManager.h"

void OverrideSkybox::Describe(engine::Fields<OverrideSkybox>& f) { f("Speed", &OverrideSkybox::Speed); }

void OverrideSkybox::Start() {
    if (SkyboxManager::Instance) SkyboxManager::Instance->SetSkyboxOverrided(true, Speed);
}

void OverrideSkybox::OnDestroy() {
    if (SkyboxManager::Instance) SkyboxManager::Instance->SetSkyboxOverrided(false, 0);
}
