#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class MeshRenderer;
}  // namespace engine

/// A three-bulb arrow with a running light: bulb 2, then 1, then 0, one
/// step every wait time, over and over while enabled.
class BulbArrowEndless : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BulbArrowEndless>& f);

    std::vector<engine::Ref<engine::MeshRenderer>> litBulbs;
    std::vector<engine::Ref<engine::MeshRenderer>> unlitBulbs;
    bool playingAnim = false;
    float waitTime = 0.3f;
    /// Bulbs redrawn since the arrow was created.
    int redraws = 0;

    /// The lit bulb, or -1 before the first step.
    int LitBulb() const { return lit_; }
    void Step(float dt);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Light(int bulb, bool on);

    float elapsed_ = 0;
    int phase_ = 0;
    int lit_ = -1;
};
