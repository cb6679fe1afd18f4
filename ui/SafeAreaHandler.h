#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
}  // namespace engine

/// Insets its rectangle horizontally to the screen's safe area on request.
class SafeAreaHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SafeAreaHandler>& f);

    engine::Ref<engine::RectTransform> parentRectTransform;
    engine::Rect lastSafeArea;

    void ApplySafeArea();
};
