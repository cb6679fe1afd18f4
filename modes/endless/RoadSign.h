#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class MeshRenderer;
}  // namespace engine

/// One arrow sign of a helper-arrow chain: a moving arrow or a waypoint.
class RoadSign : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RoadSign>& f);

    bool shouldBeMoving = false;
    int index = 0;
    int targetIndex = 0;
    engine::Vector3 startP, currStartP, currTargetP;
    engine::Quaternion startR, currStartR, currTargetR;
    bool fading = false;
    engine::Ref<engine::MeshRenderer> spriteRend;
    /// The picture's opacity (1 at set-up, down to 0 on the last hop).
    float startingAlpha = 1;
    float alpha = 1;

    void SetPictureShown(bool shown);
    bool PictureShown() const;
};
