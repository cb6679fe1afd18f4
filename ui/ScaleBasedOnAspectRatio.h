#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Camera;
class RectTransform;
}  // namespace engine

/// Enlarges a rectangle once on wide screens: scale 1 up to aspect 1.4, 1.5 from 2.167 on.
class ScaleBasedOnAspectRatio : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ScaleBasedOnAspectRatio>& f);

    engine::Ref<engine::RectTransform> rectTransformToScale;
    float minScale = 1;
    float maxScale = 1.5f;
    float minScaleAspect = 1.4f;
    float maxScaleAspect = 2.167f;

    engine::Ref<engine::Camera> mainCam;
    engine::Vector3 originalScale = engine::Vector3::one();

    /// The factor for a width / height ratio.
    float ScaleFor(float aspect) const;

protected:
    void Awake() override;
    void Start() override;
};
