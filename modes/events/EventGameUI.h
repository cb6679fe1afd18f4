#pragma once

#include <string>

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// The panel before an event race: the level, both drivers with flags and car
/// pictures, and the race button (free for the first race of the day, else
/// the gem button, which needs gems in the wallet but takes none).
class EventGameUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EventGameUI>& f);

    engine::Ref<engine::Text> LevelNameText;
    engine::Ref<engine::Text> OpponentNameText;
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Text> RaceGemButtonText;
    engine::Ref<engine::Image> OpponentFlag;
    engine::Ref<engine::Image> PlayerFlag;
    engine::Ref<engine::Image> OpponentCar;
    engine::Ref<engine::Image> PlayerCar;
    engine::Ref<engine::GameObject> UI;
    engine::Ref<engine::GameObject> RaceButton;
    engine::Ref<engine::GameObject> RaceGemButton;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::RectTransform> NotEnoughGemsTextRectTransform;

    bool isFreeRace = false;
    /// The last info text the panel showed.
    std::string shownMessage;

    void SetEvent();
    void OnRaceButtonPressed();
    void OnReplayButtonPressed();
    void OnExitButtonPressed();
    void OnPlayerCarSpriteChanged();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription pictureChanged_;
};
