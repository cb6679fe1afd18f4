/*
 * Fills one pooled map button with a level or a cup and reports its presses to the menus.
 * InitLevelButton and InitCupRaceButton decide whether the content is open: closed content goes
 * through Lock, open content through EnableButton and then SetPressAction. They also store
 * levelGon_, cupHandler_ and cupIndex_, which OnPressed reads when the press comes, so one
 * listener serves whatever the slot shows. Selection is kept apart in isSelected, and a refill
 * does not reset it: the map calls SelectButton or DeselectButton after filling a level slot.
 */
#include "ui/LevelButtonUI.h"

#include <string>

#include "core/IMenus.h"
#include "core/LevelDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/StarUI.h"

namespace {

// Skips a null object and one already in the wanted state, so refilling a slot while scrolling
// makes no needless SetActive call.
void Show(engine::GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) { Show(go.Get(), shown); }

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& all, bool shown) {
    for (const auto& go : all) Show(go, shown);
}

}  // namespace

void LevelButtonUI::Describe(engine::Fields<LevelButtonUI>& f) {
    f("starUIs", &LevelButtonUI::starUIs);
    f("highlightImages", &LevelButtonUI::highlightImages);
    f("levelNumberText", &LevelButtonUI::levelNumberText);
    f("bonusLevelText", &LevelButtonUI::bonusLevelText);
    f("gemsFromLevelText", &LevelButtonUI::gemsFromLevelText);
    f("levelNameText", &LevelButtonUI::levelNameText);
    f("cupRoundsText", &LevelButtonUI::cupRoundsText);
    f("buttonScript", &LevelButtonUI::buttonScript);
    f("enableAndDisableButtonParent", &LevelButtonUI::enableAndDisableButtonParent);
    f("disabledButtonParent", &LevelButtonUI::disabledButtonParent);
    f("allKeysFoundParent", &LevelButtonUI::allKeysFoundParent);
    f("normalLevelStuffParent", &LevelButtonUI::normalLevelStuffParent);
    f("bonusLevelStuffParent", &LevelButtonUI::bonusLevelStuffParent);
    f("attentionNewLevelGO", &LevelButtonUI::attentionNewLevelGO);
    f("levelThemeIconsHandlerSO", &LevelButtonUI::levelThemeIconsHandlerSO);
    f("themeImages", &LevelButtonUI::themeImages);
    f("cupPositionAchievedParents", &LevelButtonUI::cupPositionAchievedParents);
    f("animator", &LevelButtonUI::animator);
    f("shortTermGoalPathTemplate", &LevelButtonUI::shortTermGoalPathTemplate);
    f("textColorEnabled", &LevelButtonUI::textColorEnabled);
    f("textColorDisabled", &LevelButtonUI::textColorDisabled);
    f("activeOnlyIfShortTermGoalLevel", &LevelButtonUI::activeOnlyIfShortTermGoalLevel);
    f("shortTermGoalAnimation", &LevelButtonUI::shortTermGoalAnimation);
}

// The profile keys its found collectibles by the level's Index written as text, so Index 7 is
// looked up as "7". No profile or no entry counts as no keys found.
int LevelButtonUI::KeysFoundInLevel(const LevelData& level) {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return 0;
    const auto& found = profile->PlayerData.SecretCollectibles;
    const auto it = found.find(std::to_string(level.Index));
    return it == found.end() ? 0 : static_cast<int>(it->second.size());
}

// The path effect stays with the button once created, so one shown earlier is hidden when the
// pooled button is enabled again.
void LevelButtonUI::OnEnable() {
    if (engine::GameObject* effect = pathEffect_.Get()) effect->SetActive(false);
}

void LevelButtonUI::SetTextColors(const engine::Color& color) {
    if (levelNumberText) levelNumberText->color = color;
    if (bonusLevelText) bonusLevelText->color = color;
}

void LevelButtonUI::EnableButton() {
    locked_ = false;
    Show(enableAndDisableButtonParent, true);
    Show(disabledButtonParent, false);
    SetTextColors(textColorEnabled);
    if (buttonScript) buttonScript->interactable = true;
}

void LevelButtonUI::DisableButton() {
    locked_ = true;
    Show(enableAndDisableButtonParent, false);
    Show(disabledButtonParent, true);
    Show(attentionNewLevelGO, false);
    SetTextColors(textColorDisabled);
}

// Turns off both the button's interactable flag and press_, since the listener stays attached
// after a lock. Stars and the keys mark are cleared because the slot may have shown a finished
// level before.
void LevelButtonUI::Lock() {
    DisableButton();
    if (buttonScript) buttonScript->interactable = false;
    press_ = PressAction::None;
    for (const auto& star : starUIs) {
        if (star) star->SetStarIsActive(false);
    }
    Show(allKeysFoundParent, false);
}

void LevelButtonUI::SetThemePictures(const std::shared_ptr<engine::Sprite>& sprite) {
    for (const auto& image : themeImages) {
        if (image && image->sprite.Shared() != sprite) image->sprite.Set(sprite);
    }
}

void LevelButtonUI::SetPressAction(PressAction action) {
    press_ = action;
    // press_ is set before this return: with the listener already attached, changing it is all a
    // refill needs.
    if (!buttonScript || pressListener_.Active()) return;
    // One listener for the button's life, asking on each press what the button shows: re-filling a
    // pooled slot while scrolling then allocates nothing.
    buttonScript->onClick.calls.clear();
    pressListener_ = buttonScript->onClick.AddListener([this] { OnPressed(); });
}

// Takes the target from the members at press time, not from when the listener was added, so it
// follows each refill.
void LevelButtonUI::OnPressed() {
    IMenus* menus = IMenus::Instance;
    if (!menus) return;
    if (press_ == PressAction::Level) {
        menus->OnLevelButtonClicked(levelGon_, false);
    } else if (press_ == PressAction::Cup) {
        menus->OnCupRaceButtonClicked(cupHandler_, cupIndex_);
    }
}

// Finds the open state by GlobalOrderNumber, then hands over; without a level manager the level
// counts as closed.
void LevelButtonUI::InitLevelButton(const LevelData* levelData, bool useGlobalOrderNumber,
                                    bool showAttentionNewLevelMarker, bool specificCarRequired) {
    if (!levelData) return;
    const LevelDataManager* levels = LevelDataManager::Instance;
    InitLevelButton(levelData, useGlobalOrderNumber, showAttentionNewLevelMarker, specificCarRequired,
                    levels && levels->IsLevelOpen(levelData->GlobalOrderNumber));
}

// Members and texts are set first, for open and locked levels alike; the locked path then ends
// early. The open path must come through EnableButton, which undoes what an earlier Lock left in
// the same slot.
void LevelButtonUI::InitLevelButton(const LevelData* levelData, bool useGlobalOrderNumber,
                                    bool showAttentionNewLevelMarker, bool, bool isOpen) {
    if (!levelData) return;
    levelData_ = levelData;
    levelGon_ = levelData->GlobalOrderNumber;
    cupIndex_ = -1;
    const bool bonus = levelData->IsBonusLevel;
    // A bonus level in the global order shows its gem reward in place of a number; in other cases
    // the level code is written.
    if (bonus && useGlobalOrderNumber) {
        if (levelNumberText) levelNumberText->text.clear();
        if (gemsFromLevelText) {
            const PlayfabDataManager* profile = PlayfabDataManager::Instance;
            const int gems = profile ? profile->GetLevelGemReward(levelData->Index) : levelData->GemReward;
            gemsFromLevelText->text = std::to_string(gems);
        }
    } else if (levelNumberText) {
        levelNumberText->text = levelData->LevelCode;
    }
    Show(normalLevelStuffParent, !bonus);
    Show(bonusLevelStuffParent, bonus);
    ShowAll(activeOnlyIfShortTermGoalLevel, false);
    LevelThemeIconsHandlerSO* themes = levelThemeIconsHandlerSO.Get();

    LevelDataManager* levels = LevelDataManager::Instance;
    // Without a manager the stars cannot be read, so the level is shown locked even when isOpen is
    // true.
    if (!levels || !isOpen) {
        Lock();
        SetThemePictures(themes ? themes->GetBasicLevelSpriteByTheme(levelData->Theme) : nullptr);
        return;
    }
    EnableButton();
    const int stars = levels->GetStarsFromLevel(levelGon_);
    for (std::size_t j = 0; j < starUIs.size(); ++j) {
        // With 2 stars, entries 0 and 1 light up and entry 2 is switched off, which also clears a
        // previous level's stars.
        if (starUIs[j]) starUIs[j]->SetStarIsActive(static_cast<int>(j) < stars);
    }
    if (attentionNewLevelGO) {
        bool showMark = showAttentionNewLevelMarker;
        if (showMark && stars > 0) {
            // A level already finished is no news: remember that for good.
            levels->SetIsLevelChosenBefore(levelGon_, true);
            showMark = false;
        }
        Show(attentionNewLevelGO, showMark);
    }
    SetThemePictures(themes ? themes->GetBasicLevelSpriteByTheme(levelData->Theme) : nullptr);
    // A level without collectibles passes as 0 >= 0 and shows the mark; 2 found of 3 hides it.
    Show(allKeysFoundParent, KeysFoundInLevel(*levelData) >= levelData->NumberOfSecretCollectibles);
    SetPressAction(PressAction::Level);
}

void LevelButtonUI::InitCupRaceButton(CupDataHandlerSO* cupDataHandler, int cupIndex) {
    ShowAll(activeOnlyIfShortTermGoalLevel, false);
    if (!cupDataHandler || cupIndex < 0 || cupIndex >= cupDataHandler->CupsAmount()) return;
    const CupDataSO* cup = cupDataHandler->GetCupData(cupIndex);
    if (!cup) return;
    levelData_ = nullptr;
    levelGon_ = -1;
    cupIndex_ = cupIndex;
    LevelThemeIconsHandlerSO* themes = levelThemeIconsHandlerSO.Get();
    SetThemePictures(themes ? themes->GetLargeLevelSpriteByTheme(cup->Theme) : nullptr);
    if (!cupDataHandler->IsCupOpen(cupIndex)) {
        Lock();
        Show(normalLevelStuffParent, false);
        Show(bonusLevelStuffParent, false);
        return;
    }
    EnableButton();
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const int place = profile ? profile->GetCupResult(cup->CupID) : 0;
    // Places count from 1: place 2 shows entry 1 and hides the others, and 0, used without a
    // profile, hides them all.
    for (std::size_t j = 0; j < cupPositionAchievedParents.size(); ++j)
        Show(cupPositionAchievedParents[j], static_cast<int>(j) + 1 == place);
    if (levelNumberText) levelNumberText->text = "#" + std::to_string(cupIndex + 1);
    if (levelNameText) levelNameText->text = "\"" + cup->CupName + "\"";
    if (cupRoundsText) cupRoundsText->text = std::to_string(cup->levelIDsInCup.size()) + " 轮";
    Show(normalLevelStuffParent, true);
    Show(bonusLevelStuffParent, false);
    Show(allKeysFoundParent, false);
    // The settings asset lives as long as the map's reference to it, which outlives its buttons.
    cupHandler_ = cupDataHandler;
    SetPressAction(PressAction::Cup);
}

// The trigger fires on a change of selection only, while the highlights and the new-level mark are
// set on each call, because a refill may have shown the mark again.
void LevelButtonUI::SelectButton() {
    if (animator && !isSelected) animator->SetTrigger("select");
    isSelected = true;
    for (const auto& image : highlightImages) {
        if (image) Show(&image->gameObject(), true);
    }
    Show(attentionNewLevelGO, false);
}

void LevelButtonUI::DeselectButton() {
    if (animator && isSelected) animator->SetTrigger("deselect");
    isSelected = false;
    for (const auto& image : highlightImages) {
        if (image) Show(&image->gameObject(), false);
    }
}

void LevelButtonUI::PlayGoalAnimation() { Show(shortTermGoalAnimation, true); }

void LevelButtonUI::PlayShortTermGoalPathAnimation() {
    const engine::Template* path = shortTermGoalPathTemplate.Get();
    // One effect per button: nothing more is created while pathEffect_ still refers to one.
    if (!path || pathEffect_) return;
    // Attaches the effect to the locked look's parent, or to the button itself when that parent is
    // not set.
    engine::Transform* under = disabledButtonParent ? &disabledButtonParent->transform() : &transform();
    pathEffect_ = engine::World::Current().Instantiate(*path, under);
}
