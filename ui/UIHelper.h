#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
}  // namespace engine

/// Scale and colour changes for a UI image, for scene wiring.
class UIHelper : public engine::Behaviour {
public:
    static void Describe(engine::Fields<UIHelper>& f);

    std::vector<engine::Color> Colors;

    /// The scale relative to the one it had when first used.
    void SetScale(float s);
    void SetImageColor(const engine::Color& color);
    /// A colour of Colors; an index outside it changes nothing.
    void SetImageColorIndex(int index);

private:
    engine::RectTransform* Rect();

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector3 origScale = engine::Vector3::one();
};
