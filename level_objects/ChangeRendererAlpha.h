#pragma once

#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
template <class T>
class Fields;
}  // namespace engine

/// A picture in the level that fades along a curve (seconds to alpha) once
/// the player's car has entered the trigger.
class ChangeRendererAlpha : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ChangeRendererAlpha>& f);

    engine::Ref<engine::MeshRenderer> image;
    engine::AnimationCurve alphaCurve;

    bool Fading() const { return started_; }
    float FadeTime() const { return time_; }
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
    bool started_ = false;
    float time_ = 0;
};
