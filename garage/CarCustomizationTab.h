#pragma once

#include "core/CarPart.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
}  // namespace engine

/// A part-kind tab of the part shop: highlighted while its kind's view is on.
class CarCustomizationTab : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarCustomizationTab>& f);

    CarPart carPart = CarPart::Engine;
    engine::Color iconNormalColor = engine::Color::white();
    engine::Color iconHighLightColor = engine::Color{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Ref<engine::GameObject> highLightParent;
    engine::Ref<engine::GameObject> attentionNewAvailableMarker;
    engine::Ref<engine::Image> iconImage;

    /// Highlighting also takes away the marker of a new part available.
    void SetHighLighted(bool highlighted);
    bool IsHighLighted() const { return highlighted_; }

protected:
    void Start() override;

private:
    bool highlighted_ = false;
};
