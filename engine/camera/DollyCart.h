#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

template <class T>
class Fields;
class DollyTrack;

/// Rides a dolly track: its object sits at `position` (normalised, 0 to 1)
/// on `track`, facing along it. `speed` moves it on by that much per
/// second; code may also set the place directly.
class DollyCart : public Behaviour {
public:
    static void Describe(Fields<DollyCart>& f);

    Ref<DollyTrack> track;
    float position = 0;
    float speed = 0;

    /// Puts the cart there at once.
    void SetPosition(float normalized);

protected:
    void Update() override;

private:
    void Place();
};

}  // namespace engine
