/*
 * Moves the player's progress bar and the markers beside it every frame. A racing level fills the
 * markers from the opponents' path positions; otherwise the first marker replays recorded samples,
 * looked up by the level's ghost clock. Samples arrive through IGhostProgressBar, which Awake
 * points at this object, and stay until they are cleared. Racing takes precedence, so samples held
 * during a race are not drawn.
 */
#include "ui/PositionSlider.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "vehicles/CarController.h"
#include "vehicles/GhostCarController.h"

void PositionSlider::Describe(engine::Fields<PositionSlider>& f) {
    f("OpponentSliders", &PositionSlider::OpponentSliders);
}

void PositionSlider::Awake() {
    IGhostProgressBar::Instance = this;
    ghostData.reserve(256);
}

void PositionSlider::OnDestroy() {
    if (IGhostProgressBar::Instance == this) IGhostProgressBar::Instance = nullptr;
}

void PositionSlider::Start() {
    theSlider = GetComponent<engine::Slider>();
    // Writes the starting value at once, because Update touches the slider only when progress
    // changes.
    if (engine::Slider* slider = theSlider.Get()) slider->SetValueWithoutNotify(sliderValue);
    // The markers are shown and hidden together through the first one's parent, so they are
    // expected to share it.
    if (!OpponentSliders.empty())
        if (engine::Slider* first = OpponentSliders.front().Get())
            if (engine::Transform* parent = first->transform().Parent()) opponentSlidersParent = &parent->gameObject();
}

void PositionSlider::ShowMarkers(bool shown) {
    if (engine::GameObject* parent = opponentSlidersParent.Get(); parent && parent->ActiveSelf() != shown)
        parent->SetActive(shown);
}

// Indexes beyond the markers are ignored, and an unchanged value is not written again.
void PositionSlider::SetMarker(std::size_t index, float value) {
    if (index >= OpponentSliders.size()) return;
    if (engine::Slider* marker = OpponentSliders[index].Get(); marker && marker->Value() != value)
        marker->SetValueWithoutNotify(value);
}

void PositionSlider::Update() {
    LevelController* level = LevelController::Instance;
    const bool hasCar = level && level->PlayerCar;
    if (hasCar && LevelPath::Instance) {
        const float progress = LevelPath::Instance->LevelProgressPercentage01();
        if (progress != sliderValue) {
            sliderValue = progress;
            if (engine::Slider* slider = theSlider.Get()) slider->SetValueWithoutNotify(progress);
        }
    }
    if (hasCar && level->IsRacingLevel()) {
        ShowMarkers(true);
        // Only the opponents with a marker: the path is not walked for the others.
        const std::size_t shown = std::min(opponents_.size(), OpponentSliders.size());
        // The span bounds how many positions can be written: with 8 buffer places and 5 markers it
        // covers 5.
        const int count = level->GetEnemyPositionsOnPath(std::span<float>(opponents_.data(), shown));
        for (int i = 0; i < count; ++i) SetMarker(static_cast<std::size_t>(i), opponents_[static_cast<std::size_t>(i)]);
        return;
    }
    // An empty recording also hides the markers, even though SetGhostSamples has set the flag.
    if (!hasGhostData || ghostData.empty()) {
        ShowMarkers(false);
        return;
    }
    ShowMarkers(true);
    SetMarker(0, GhostValueAt(level ? level->GhostTime() : 0.0f));
}

// Interpolates linearly between two samples and expects them in ascending time. With (0 s, 0.0),
// (2 s, 0.1) and (4 s, 0.3), t = 3 stops at the second sample, share is 0.5 and the result 0.2.
// Before the first sample its value holds, and after the last one the last value does.
float PositionSlider::GhostValueAt(float t) {
    if (ghostData.empty()) return 0;
    const int last = static_cast<int>(ghostData.size()) - 1;
    // The search resumes from the previous frame's sample and starts over only when the clock has
    // gone back or the index no longer fits.
    if (prevIndex > last || ghostData[static_cast<std::size_t>(prevIndex)].Time > t) prevIndex = 0;
    while (prevIndex < last && ghostData[static_cast<std::size_t>(prevIndex + 1)].Time < t) ++prevIndex;
    const PositionSliderData& a = ghostData[static_cast<std::size_t>(prevIndex)];
    const PositionSliderData& b = ghostData[static_cast<std::size_t>(std::min(prevIndex + 1, last))];
    const float span = b.Time - a.Time;
    // At the last sample a and b are the same and span is 0, so this avoids a division by zero.
    const float share = span != 0 ? engine::Mathf::Clamp01((t - a.Time) / span) : 0.0f;
    return a.Value01 + (b.Value01 - a.Value01) * share;
}

void PositionSlider::AddGhostPositionSliderData(GhostCarController& ghost) {
    SetGhostSamples(ghost.GetPositionSliderData());
}

void PositionSlider::RemoveGhostPositionSliderData(GhostCarController&) { ClearGhostSamples(); }

void PositionSlider::SetGhostSamples(std::span<const PositionSliderData> samples) {
    ghostData.assign(samples.begin(), samples.end());
    // The old index belongs to the previous recording.
    prevIndex = 0;
    hasGhostData = true;
    ShowMarkers(true);
    // One ghost needs one marker; ClearGhostSamples switches the others on again for later use.
    for (std::size_t i = 0; i < OpponentSliders.size(); ++i)
        if (engine::Slider* marker = OpponentSliders[i].Get()) marker->gameObject().SetActive(i == 0);
}

void PositionSlider::ClearGhostSamples() {
    ghostData.clear();
    hasGhostData = false;
    ShowMarkers(false);
    for (const auto& ref : OpponentSliders)
        if (engine::Slider* marker = ref.Get()) marker->gameObject().SetActive(true);
}
