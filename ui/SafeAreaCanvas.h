#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Canvas;
class RectTransform;
}  // namespace engine

enum class ScreenOrientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

/// The safe-area rig of a canvas; it holds its references and the screen state it last saw.
class SafeAreaCanvas : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SafeAreaCanvas>& f);

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> safeAreaTransform;

    static std::vector<SafeAreaCanvas*> helpers;
    static engine::Event<> OnResolutionOrOrientationChanged;
    static bool screenChangeVarsInitialized;
    static ScreenOrientation lastOrientation;
    static engine::Vector2 lastResolution;
    static engine::Rect lastSafeArea;
};
