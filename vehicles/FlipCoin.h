#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "vehicles/IFlipCoin.h"

namespace engine {
template <class T>
class Fields;
}

/// The coin a flip throws out of the car: shown when launched, it rises,
/// spins and shrinks away, then hides until the next launch.
class FlipCoin final : public engine::Behaviour, public IFlipCoin {
public:
    static void Describe(engine::Fields<FlipCoin>& f);

    float RiseHeight = 2.0f;
    float Duration = 0.5f;
    float SpinDegreesPerSecond = 720;

    void TriggerFromOutside() override;
    int Launches() const { return launches_; }

protected:
    void Update() override;

private:
    float age_ = -1;
    int launches_ = 0;
    engine::Vector3 scale_ = engine::Vector3::one();
};
