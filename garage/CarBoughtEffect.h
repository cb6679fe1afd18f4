/*
 * Declares a component that holds one particle object and a purchase subscription, taken in
 * OnEnable and dropped in OnDisable, so purchases made while it is disabled show nothing.
 */
#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace Common {

/// Particles for 3 seconds after each car purchase.
class CarBoughtEffect : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarBoughtEffect>& f);

    engine::Ref<engine::GameObject> m_ObjParticle;

    void PlayEffect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription purchased_;
};

}  // namespace Common
