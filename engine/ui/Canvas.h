#pragma once

#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/KeptComponent.h"
#include "engine/scene/Ref.h"

namespace engine {

class CanvasScaler;

template <class T>
class Fields;
class Camera;
class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// The root of a tree of UI objects. A root canvas on the screen takes the
/// whole screen as its rectangle (divided by its scaler's factor); a world
/// canvas is a rectangle placed in the world and seen through a camera.
/// Root canvases draw in order of sortingOrder, lowest first.
class Canvas final : public Behaviour {
public:
    static void Describe(Fields<Canvas>& f);

    Canvas() { ++madeOrGone_; }
    ~Canvas() override { ++madeOrGone_; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// The camera of a world canvas; the main camera when none.
    Ref<Camera> worldCamera;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    /// The factor a root screen canvas divides the screen by: its scaler's for
    /// the current screen, 1 without one (and for world canvases).
    float ScaleFactor() const;
    /// World space to screen pixels: identity on the screen, the camera's projection in the world.
    Matrix4x4 WorldToScreenMatrix() const;
    /// Fits a root screen canvas to the screen (its rectangle and transform).
    void ApplyScreen(RectTransform& self);

private:
    void OnEnable() override;
    void OnDisable() override;

    // IsRootCanvas is asked every frame; its answer stands while the objects above are the
    // same ones and no canvas was made or destroyed anywhere (one may be above).
    static constexpr int kKeptAncestors = 8;
    static inline std::uint64_t madeOrGone_ = 0;
    mutable const void* ancestors_[kKeptAncestors] = {};
    mutable int ancestorCount_ = -1;
    mutable std::uint64_t rootKnownAt_ = 0;
    mutable bool root_ = true;
    KeptComponent<CanvasScaler> scaler_;  // ScaleFactor() is asked every layout
};

}  // namespace engine
