#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Canvas;
class RectTransform;
}  // namespace engine

enum class ScreenOrientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

/// The safe-area rig of a canvas; it holds its references only. The screen
/// state it would remember lives nowhere: nothing reads it.
class SafeAreaCanvas : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SafeAreaCanvas>& f);

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> safeAreaTransform;
};
