#pragma once

#include <string>
#include <vector>

#include "core/ColorSO.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "modes/events/EventManager.h"
#include "services/IEventRankCard.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class LegacyAnimation;
class Text;
}  // namespace engine
class LevelButtonConnector;
class LevelThemeIconsHandlerSO;

/// One level card of the events page: the ghost to beat (car, flag, name,
/// time), the level, the player's best and its difference, the day's wins and
/// losses and the player's place; a button to race it when it is open.
class EventLevelInfoUI : public engine::Behaviour, public Common::IEventRankCard {
public:
    static void Describe(engine::Fields<EventLevelInfoUI>& f);

    engine::Ref<engine::LegacyAnimation> buttonUnlocksAnimation;
    engine::Ref<engine::GameObject> PlayerTimeParent;
    engine::Ref<engine::GameObject> ButtonActiveGO;
    engine::Ref<engine::GameObject> ButtonInactiveGO;
    std::vector<engine::Ref<engine::GameObject>> enabledIfHasWon;
    std::vector<engine::Ref<engine::GameObject>> enabledIfNotYetWon;
    engine::Ref<engine::Image> OpponentCarImage;
    std::vector<engine::Ref<engine::Image>> themeImages;
    engine::AssetRef<LevelThemeIconsHandlerSO> levelThemeIconsHandlerSO;
    std::vector<engine::Ref<engine::Image>> OpponentFlags;
    std::vector<engine::Ref<engine::Text>> OpponentNames;
    engine::Ref<engine::Text> OpponentTime;
    engine::Ref<engine::Text> LevelName;
    engine::Ref<engine::Text> Winners;
    engine::Ref<engine::Text> Losers;
    engine::Ref<engine::Text> PlayerTime;
    engine::Ref<engine::Text> PlayerDeltaTime;
    engine::Ref<engine::Text> PlayerDeltaTimeSecondsText;
    engine::Ref<engine::Text> DifficultyText;
    engine::Ref<engine::Text> OpponentXpLevelText;
    engine::AssetRef<ColorSO> redColorSO;
    engine::AssetRef<ColorSO> greenColorSO;
    engine::Ref<LevelButtonConnector> levelButtonConnector;
    engine::Ref<engine::Text> m_lbRank;

    int levelIndex = 0;
    int opponentIndex = 0;
    bool hasSprite = false;
    bool dataSet = false;
    /// The card's button races (its level is open and has a ghost).
    bool clickable = false;
    /// How often the unlock animation was started.
    int unlockAnimationsPlayed = 0;

    void SetLevel(const EventManager::EventLevelInfo& data, bool buttonIsActive);
    void SetLevelConnector(bool isOpen, bool isHidden);
    void UpdateRank(const Common::EventRankItem& item) override;
    void OnButtonPressed();
    void StartButtonUnlocksAnimation();

protected:
    void Update() override;

private:
    void ShowCarSprite();
};
