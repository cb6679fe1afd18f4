/*
 * Shows a particle object when a car is purchased and hides it three seconds later, listening only
 * while the component is enabled.
 */
#include "garage/CarBoughtEffect.h"

#include "core/MainMenuHub.h"
#include "core/MyComponentExt.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace Common {

void CarBoughtEffect::Describe(engine::Fields<CarBoughtEffect>& f) {
    f("m_ObjParticle", &CarBoughtEffect::m_ObjParticle);
}

void CarBoughtEffect::OnEnable() {
    if (m_ObjParticle) m_ObjParticle->SetActive(false);
    purchased_ = MainMenuHub::CarPurchasedAction.Add([this] { PlayEffect(); });
}

void CarBoughtEffect::OnDisable() { purchased_ = {}; }

void CarBoughtEffect::PlayEffect() {
    if (m_ObjParticle) m_ObjParticle->SetActive(true);
    // The delayed call holds its own reference, not this, and checks that the object is still
    // there before hiding it.
    engine::Ref<engine::GameObject> particle = m_ObjParticle;
    MyComponentExt::DelayRun(*this, 3.0f, [particle] {
        if (particle) particle->SetActive(false);
    });
}

}  // namespace Common
