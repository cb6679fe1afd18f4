#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/IGhostProgressBar.h"
#include "vehicles/PositionSliderData.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Slider;
}  // namespace engine

/// The level progress bar: the player's car along the level path, with a
/// marker for each opponent of a racing level, or one for the ghost of a
/// recorded run (handed over through IGhostProgressBar).
class PositionSlider : public engine::Behaviour, public IGhostProgressBar {
public:
    static void Describe(engine::Fields<PositionSlider>& f);

    /// The markers, at least one; a racing level has no more opponents than markers.
    std::vector<engine::Ref<engine::Slider>> OpponentSliders;

    engine::Ref<engine::Slider> theSlider;
    float sliderValue = 0;
    engine::Ref<engine::GameObject> opponentSlidersParent;
    bool hasGhostData = false;
    std::vector<PositionSliderData> ghostData;
    int prevIndex = 0;

    void AddGhostPositionSliderData(GhostCarController& ghost) override;
    void RemoveGhostPositionSliderData(GhostCarController& ghost) override;
    /// The ghost marker follows these samples (copied) from now on.
    void SetGhostSamples(std::span<const PositionSliderData> samples);
    void ClearGhostSamples();
    /// The ghost marker's place at race clock t, between the samples around it.
    float GhostValueAt(float t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowMarkers(bool shown);
    void SetMarker(std::size_t index, float value);

    /// Opponents' progress, refilled each frame without allocating.
    std::array<float, 8> opponents_{};
};
