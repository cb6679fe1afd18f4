#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// The shake stage of a virtual camera, on the camera's own object: a
/// smooth jitter of the view's rotation whose size is the amplitude gain
/// (0 = still) and whose speed the frequency gain scales. The jitter is a
/// fixed sum of sines, so runs repeat exactly.
class CameraNoise : public Behaviour {
public:
    static void Describe(Fields<CameraNoise>& f);

    /// Peak turn in degrees is about 0.2 times this.
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    /// Moves the jitter on; the virtual camera calls it once a frame.
    void Advance(float deltaTime);
    /// The turn added to the camera's aim now.
    Quaternion Rotation() const;

private:
    double time_ = 0;
};

}  // namespace engine
