#pragma once

#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/LevelData.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/LevelButtonPosition.h"
#include "ui/LevelDIfficultyIconHandlerSO.h"
#include "ui/LevelSelectionType.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

class LevelButtonConnector;
class LevelButtonUI;
class ScrollRectFocus;

/// A horizontal map of buttons: the campaign (one button per level, bonus
/// levels branching above and below the main row) or the cups. However long
/// the catalogue, it holds a fixed pool of buttons and connectors: every
/// position is computed once when the map is built, and scrolling re-fills
/// the pool slots of the window of indices around the scrolled-to point
/// (slot = index modulo the pool size).
class LevelSelectionHandler : public engine::Behaviour {
public:
    struct LevelSelectionProperties {
        static void Describe(engine::Fields<LevelSelectionProperties>& f);
        float firstLevelStartingPositionX = 200;
        float distanceBetweenLevelButtons = 260;
        engine::Vector2 bonusLevelDistance{20, 200};
    };
    /// The information corner beside the map.
    struct LevelInfoUI {
        static void Describe(engine::Fields<LevelInfoUI>& f);
        engine::Ref<engine::Text> chosenLevelNameText;
        engine::Ref<engine::Text> difficultyLevelText;
        engine::Ref<engine::Image> difficultyLevelIcon;
        engine::Ref<engine::Animator> levelInfoCornerAnimator;
        std::vector<engine::Ref<engine::GameObject>> levelObjectiveFinishedGOs;
        std::vector<engine::Ref<engine::Text>> levelObjectiveTexts;
        engine::Ref<engine::Text> secretsFoundText;
        engine::Ref<engine::Text> gemsRewardText;
        engine::Ref<engine::GameObject> secretsFoundParent;
    };

    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"LevelButtonPoolSize", 0, 1000},
    };
    static void Describe(engine::Fields<LevelSelectionHandler>& f);

    LevelSelectionType levelSelectionType = LevelSelectionType::MAIN_LEVELS;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> ContentRectTransform;
    engine::Ref<ScrollRectFocus> scrollRectSmoothFocus;
    engine::AssetRef<engine::Template> LevelButtonTemplate;
    engine::AssetRef<engine::Template> LevelButtonConnectorTemplate;
    engine::Ref<engine::Transform> LevelButtonsParent;
    engine::Ref<engine::Transform> LevelButtonConnectorParent;
    engine::AssetRef<CupDataHandlerSO> cupDataHandler;
    engine::AssetRef<LevelDIfficultyIconHandlerSO> levelDifficultyIconHandlerSO;
    engine::Ref<engine::RectTransform> cupsUnlockedAtThisLevelRectTransform;
    engine::Ref<engine::RectTransform> challengesUnlockedAtThisLevelRectTransform;
    engine::Ref<engine::RectTransform> endlessUnlockedAtThisLevelRectTransform;
    LevelSelectionProperties levelSelectionProperties;
    LevelInfoUI levelInfoUI;
    int LevelButtonPoolSize = 24;

    // State.
    int levelButtonAmount = 0;
    std::vector<engine::Ref<engine::GameObject>> LevelButtonPool;
    std::vector<engine::Ref<engine::GameObject>> LevelConnectorPool;
    std::vector<engine::Ref<LevelButtonUI>> levelButtonUIs;
    std::vector<engine::Ref<engine::RectTransform>> levelButtonRectTransforms;
    std::vector<engine::Ref<LevelButtonConnector>> levelButtonConnectors;
    std::vector<engine::Ref<engine::RectTransform>> connectorRectTransforms;
    std::vector<engine::Vector2> AllLevelButtonPositions;
    std::vector<engine::Vector2> AllConnectorPositions;
    /// Degrees about the screen axis.
    std::vector<float> AllConnectorRotations;
    std::vector<engine::Vector3> AllConnectorScales;
    int selectedLevelIndex = 0;
    int previouslyCentermostLevelIndex = 0;
    int currentlyCentermostLevelIndex = 1;
    LevelButtonPosition latestBonusLevelButtonPos = LevelButtonPosition::BELOW_DEFAULT;
    bool startHasBeenInitialized = false;

    bool LevelsHaveBeenInitialized() const { return levelsInitialized_; }
    bool IsCupMap() const { return levelSelectionType == LevelSelectionType::CUP_RACING_LEVELSETS; }

    /// Computes every position, sizes the content and fills the window once.
    void BuildLevelButtons();
    /// Moves the window to where the view has scrolled; the scroll view's change notification calls it.
    void CheckWhichButtonsShouldBeVisible();
    void SetScrollPositionToLevel(int levelOrder, bool useSmoothTransition, float smoothTransitionDuration);
    void SetScrollPositionToCup(int cupIndex);
    void HighLightSelectedLevelButton(int levelIndex, const LevelData* levelData);
    void HighLightSelectedCupButton(int cupIndex);
    void ShowLevelPathAnimation(int globalOrderNumber, bool isGoalLevel);
    int GetNextLevelButtonPoolIndex(int poolIndex) const;
    int GetNextLevelConnectorPoolIndex(int poolIndex) const;

    /// The pool slot of an index.
    int SlotOf(int index) const { return LevelButtonPoolSize > 0 ? index % LevelButtonPoolSize : 0; }
    /// The index a slot shows now; -1 before its first refresh.
    int IndexInSlot(int slot) const;
    /// Slots refreshed since the map was made (for tests and the benchmark).
    long long RefreshCount() const { return refreshCount_; }

protected:
    void Start() override;

private:
    /// The pools and per-index lists; runs once, on the first frame or at first need.
    void Initialize();
    void PlaceIndex(int index, int mainPosition, LevelButtonPosition pos, float buttonWidth);
    void RefreshIndex(int index);
    void RefreshLevelSlot(int index, int slot);
    void RefreshCupSlot(int index, int slot);
    void FillWindow(int centre);
    void PlaceMarker(const engine::Ref<engine::RectTransform>& marker, int index);
    void ShowInfoCorner(const LevelData& levelData);
    bool ChosenBefore(const LevelData& levelData) const;
    void ReadProgress();

    bool levelsInitialized_ = false;
    std::vector<int> slotIndex_;
    /// The save store's chosen-before flags by level Index, read once per build and kept up to date by the map.
    std::vector<bool> chosenBefore_;
    /// The preference ColumnsUnlocked, read with the flags.
    int columnsUnlocked_ = 0;
    long long refreshCount_ = 0;
};
