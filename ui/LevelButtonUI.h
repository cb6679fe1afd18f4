#pragma once

#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/LevelData.h"
#include "engine/math/Color.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/LevelThemeIconsHandlerSO.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class StarUI;

/// One button of a level or cup map. The map re-uses it for whichever level
/// or cup its pool slot shows, so every refresh sets all it shows: a locked
/// level keeps nothing of the level the slot showed before.
class LevelButtonUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelButtonUI>& f);

    std::vector<engine::Ref<StarUI>> starUIs;
    std::vector<engine::Ref<engine::Image>> highlightImages;
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> bonusLevelText;
    engine::Ref<engine::Text> gemsFromLevelText;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::Text> cupRoundsText;
    engine::Ref<engine::Button> buttonScript;
    engine::Ref<engine::GameObject> enableAndDisableButtonParent;
    engine::Ref<engine::GameObject> disabledButtonParent;
    engine::Ref<engine::GameObject> allKeysFoundParent;
    engine::Ref<engine::GameObject> normalLevelStuffParent;
    engine::Ref<engine::GameObject> bonusLevelStuffParent;
    engine::Ref<engine::GameObject> attentionNewLevelGO;
    engine::AssetRef<LevelThemeIconsHandlerSO> levelThemeIconsHandlerSO;
    std::vector<engine::Ref<engine::Image>> themeImages;
    /// One object per cup place, first place first.
    std::vector<engine::Ref<engine::GameObject>> cupPositionAchievedParents;
    engine::Ref<engine::Animator> animator;
    engine::AssetRef<engine::Template> shortTermGoalPathTemplate;
    engine::Color textColorEnabled = engine::Color::white();
    engine::Color textColorDisabled{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<engine::Ref<engine::GameObject>> activeOnlyIfShortTermGoalLevel;
    /// Shown when the button plays its goal animation.
    engine::Ref<engine::GameObject> shortTermGoalAnimation;

    bool isSelected = false;

    /// The level the button shows; null for a cup button or before the first refresh.
    const LevelData* currentlyUsedLevelData() const { return levelData_; }
    /// The cup the button shows; -1 for a level button.
    int CurrentCupIndex() const { return cupIndex_; }
    /// The button shows its locked look.
    bool IsLocked() const { return locked_; }
    /// Whether a press does anything now.
    bool HasPressAction() const { return press_ != PressAction::None; }

    /// Shows a level; `specificCarRequired` is not shown.
    void InitLevelButton(const LevelData* levelData, bool useGlobalOrderNumber, bool showAttentionNewLevelMarker,
                         bool specificCarRequired);
    /// The same with the level's open state found already (the map reads the unlocked columns once).
    void InitLevelButton(const LevelData* levelData, bool useGlobalOrderNumber, bool showAttentionNewLevelMarker,
                         bool specificCarRequired, bool isOpen);
    void InitCupRaceButton(CupDataHandlerSO* cupDataHandler, int cupIndex);
    void SelectButton();
    void DeselectButton();
    void PlayGoalAnimation();
    void PlayShortTermGoalPathAnimation();

    /// The keys of a level the profile has found (its distinct key indexes).
    static int KeysFoundInLevel(const LevelData& level);

protected:
    void OnEnable() override;

private:
    void EnableButton();
    void DisableButton();
    /// The locked look, and nothing left of the slot's previous content to see or press.
    void Lock();
    void SetTextColors(const engine::Color& color);
    void SetThemePictures(const std::shared_ptr<engine::Sprite>& sprite);
    enum class PressAction { None, Level, Cup };
    /// Replaces what the button's presses do.
    void SetPressAction(PressAction action);
    void OnPressed();

    const LevelData* levelData_ = nullptr;
    int levelGon_ = -1;
    CupDataHandlerSO* cupHandler_ = nullptr;
    int cupIndex_ = -1;
    bool locked_ = false;
    PressAction press_ = PressAction::None;
    engine::Subscription pressListener_;
    engine::Ref<engine::GameObject> pathEffect_;
};
