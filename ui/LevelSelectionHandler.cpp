/*
 * Shows a long row of level or cup buttons with a small pool of them, re-used as the map scrolls.
 * Initialize creates the pools and BuildLevelButtons works out a position for every index, kept in
 * arrays by index; the buttons and connectors are kept in lists by slot, and SlotOf leads from one
 * to the other. A scroll event or a jump picks a centre index, and RefreshIndex then fills the
 * slots around it from those arrays. BuildLevelButtons has to run before a jump, since Initialize
 * only makes room for the positions.
 */
#include "ui/LevelSelectionHandler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/IMenus.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/GameUI.h"
#include "ui/LevelButtonConnector.h"
#include "ui/LevelButtonUI.h"
#include "ui/ScrollRectFocus.h"
#include "ui/UIExtensions.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

}  // namespace

void LevelSelectionHandler::LevelSelectionProperties::Describe(engine::Fields<LevelSelectionProperties>& f) {
    f("firstLevelStartingPositionX", &LevelSelectionProperties::firstLevelStartingPositionX);
    f("distanceBetweenLevelButtons", &LevelSelectionProperties::distanceBetweenLevelButtons);
    f("bonusLevelDistance", &LevelSelectionProperties::bonusLevelDistance);
}

void LevelSelectionHandler::LevelInfoUI::Describe(engine::Fields<LevelInfoUI>& f) {
    f("chosenLevelNameText", &LevelInfoUI::chosenLevelNameText);
    f("difficultyLevelText", &LevelInfoUI::difficultyLevelText);
    f("difficultyLevelIcon", &LevelInfoUI::difficultyLevelIcon);
    f("levelInfoCornerAnimator", &LevelInfoUI::levelInfoCornerAnimator);
    f("levelObjectiveFinishedGOs", &LevelInfoUI::levelObjectiveFinishedGOs);
    f("levelObjectiveTexts", &LevelInfoUI::levelObjectiveTexts);
    f("secretsFoundText", &LevelInfoUI::secretsFoundText);
    f("gemsRewardText", &LevelInfoUI::gemsRewardText);
    f("secretsFoundParent", &LevelInfoUI::secretsFoundParent);
}

void LevelSelectionHandler::Describe(engine::Fields<LevelSelectionHandler>& f) {
    f("levelSelectionType", &LevelSelectionHandler::levelSelectionType);
    f("scrollRect", &LevelSelectionHandler::scrollRect);
    f("ContentRectTransform", &LevelSelectionHandler::ContentRectTransform);
    f("scrollRectSmoothFocus", &LevelSelectionHandler::scrollRectSmoothFocus);
    f("LevelButtonTemplate", &LevelSelectionHandler::LevelButtonTemplate);
    f("LevelButtonConnectorTemplate", &LevelSelectionHandler::LevelButtonConnectorTemplate);
    f("LevelButtonsParent", &LevelSelectionHandler::LevelButtonsParent);
    f("LevelButtonConnectorParent", &LevelSelectionHandler::LevelButtonConnectorParent);
    f("cupDataHandler", &LevelSelectionHandler::cupDataHandler);
    f("levelDifficultyIconHandlerSO", &LevelSelectionHandler::levelDifficultyIconHandlerSO);
    f("cupsUnlockedAtThisLevelRectTransform", &LevelSelectionHandler::cupsUnlockedAtThisLevelRectTransform);
    f("challengesUnlockedAtThisLevelRectTransform", &LevelSelectionHandler::challengesUnlockedAtThisLevelRectTransform);
    f("endlessUnlockedAtThisLevelRectTransform", &LevelSelectionHandler::endlessUnlockedAtThisLevelRectTransform);
    f("levelSelectionProperties", &LevelSelectionHandler::levelSelectionProperties);
    f("levelInfoUI", &LevelSelectionHandler::levelInfoUI);
    f("LevelButtonPoolSize", &LevelSelectionHandler::LevelButtonPoolSize);
    f.Method("CheckWhichButtonsShouldBeVisible", &LevelSelectionHandler::CheckWhichButtonsShouldBeVisible);
}

void LevelSelectionHandler::Start() {
    if (!startHasBeenInitialized) Initialize();
}

// Runs once, whichever of Start, BuildLevelButtons or a scroll request comes first. The flag is
// set at the top; a second run would add another scroll listener and another set of pooled
// objects.
void LevelSelectionHandler::Initialize() {
    if (startHasBeenInitialized) return;
    startHasBeenInitialized = true;
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        if (scroll->content) ContentRectTransform = scroll->content.Get();
        Listen(scroll->ValueChanged, [this](const engine::Vector2&) { CheckWhichButtonsShouldBeVisible(); });
    }
    levelButtonUIs.clear();
    levelButtonRectTransforms.clear();
    levelButtonConnectors.clear();
    connectorRectTransforms.clear();
    if (IsCupMap()) {
        const CupDataHandlerSO* cups = cupDataHandler.Get();
        levelButtonAmount = cups ? cups->CupsAmount() : 0;
    } else {
        levelButtonAmount = LevelDataManager::Instance ? LevelDataManager::Instance->NumberOfLevels() : 0;
    }
    const auto amount = static_cast<std::size_t>(levelButtonAmount);
    AllLevelButtonPositions.assign(amount, {});
    AllConnectorPositions.assign(amount, {});
    AllConnectorRotations.assign(amount, 0.0f);
    AllConnectorScales.assign(amount, engine::Vector3::one());
    // A size of 0 would leave no slot to fill, and a negative one would turn into a huge count in
    // the cast below.
    LevelButtonPoolSize = std::max(LevelButtonPoolSize, 1);
    // -1 marks a slot that shows nothing yet.
    slotIndex_.assign(static_cast<std::size_t>(LevelButtonPoolSize), -1);

    engine::Log::Info("CreatePools");
    engine::World& world = engine::World::Current();
    engine::Transform* buttonsParent = LevelButtonsParent ? LevelButtonsParent.Get() : &transform();
    engine::Transform* connectorsParent = LevelButtonConnectorParent ? LevelButtonConnectorParent.Get() : &transform();
    for (int slot = 0; slot < LevelButtonPoolSize; ++slot) {
        engine::GameObject* button =
            LevelButtonTemplate ? world.Instantiate(*LevelButtonTemplate.Get(), buttonsParent) : nullptr;
        if (button) {
            button->SetName("LevelButton_" + std::to_string(slot));
            button->SetActive(false);
        }
        // Null entries are stored too, so that the same slot number fits the pool, component and
        // rect lists even when a template or component is missing.
        LevelButtonPool.emplace_back(button);
        levelButtonUIs.emplace_back(button ? button->GetComponent<LevelButtonUI>() : nullptr);
        levelButtonRectTransforms.emplace_back(button ? button->GetComponent<engine::RectTransform>() : nullptr);
    }
    for (int slot = 0; slot < LevelButtonPoolSize; ++slot) {
        engine::GameObject* connector = LevelButtonConnectorTemplate
                                            ? world.Instantiate(*LevelButtonConnectorTemplate.Get(), connectorsParent)
                                            : nullptr;
        if (connector) {
            connector->SetName("Connector_" + std::to_string(slot));
            connector->SetActive(false);
        }
        LevelConnectorPool.emplace_back(connector);
        levelButtonConnectors.emplace_back(connector ? connector->GetComponent<LevelButtonConnector>() : nullptr);
        connectorRectTransforms.emplace_back(connector ? connector->GetComponent<engine::RectTransform>() : nullptr);
    }
}

// Walks the indices in order and keeps two counts: i for every level and main for places on the
// main row. On a level map bonus levels take no place of their own, so with two of them before it,
// the level at main 10 has index 12.
void LevelSelectionHandler::BuildLevelButtons() {
    if (!startHasBeenInitialized) Initialize();
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelSelectionProperties& p = levelSelectionProperties;
    const engine::RectTransform* first =
        levelButtonRectTransforms.empty() ? nullptr : levelButtonRectTransforms[0].Get();
    const float buttonWidth = first ? first->sizeDelta.x : 0.0f;
    const bool cups = IsCupMap();
    IMenus* menus = IMenus::Instance;
    // Starting from below makes the first bonus level go above; after that they alternate.
    latestBonusLevelButtonPos = LevelButtonPosition::BELOW_DEFAULT;
    int main = 0;
    int extra = 0;
    for (int i = 0; i < levelButtonAmount; ++i) {
        // A cup map reads the level record of the same index for the bonus test, as the level map does.
        const LevelData* d = levels ? levels->GetLevelData(i) : nullptr;
        const bool bonus = d && d->IsBonusLevel;
        LevelButtonPosition pos = LevelButtonPosition::DEFAULT;
        if (bonus) {
            pos = latestBonusLevelButtonPos == LevelButtonPosition::BELOW_DEFAULT ? LevelButtonPosition::ABOVE_DEFAULT
                                                                                  : LevelButtonPosition::BELOW_DEFAULT;
            latestBonusLevelButtonPos = pos;
        }
        if (cups) {
            PlaceIndex(i, main, pos, buttonWidth);
            for (const auto* marker :
                 {&cupsUnlockedAtThisLevelRectTransform, &challengesUnlockedAtThisLevelRectTransform,
                  &endlessUnlockedAtThisLevelRectTransform}) {
                if (*marker) Show(&(*marker)->gameObject(), false);
            }
        } else {
            PlaceIndex(i, main, pos, buttonWidth);
            // Only main levels carry markers. A bonus level after the tenth main level also meets
            // main == 10 and would otherwise take the marker.
            if (!bonus) {
                // main counts from 0 and is raised further down, so 10 stands for the eleventh
                // main level. PlaceIndex must have run for i, as PlaceMarker copies its position.
                if (main == 10) {
                    if (menus) menus->SetGlobalOrderOfUnlockCupsLevelColumn(i);
                    PlaceMarker(cupsUnlockedAtThisLevelRectTransform, i);
                } else if (main == 20) {
                    PlaceMarker(challengesUnlockedAtThisLevelRectTransform, i);
                } else if (main == 25) {
                    if (menus) menus->SetGlobalOrderOfUnlockEndlessModeColumn(i);
                    PlaceMarker(endlessUnlockedAtThisLevelRectTransform, i);
                }
            }
        }
        // On a cup map a bonus record still takes a full place, because cups are laid out in one
        // line.
        if (pos == LevelButtonPosition::DEFAULT || cups) ++main;
        if (bonus) {
            // Widens the map for a bonus level near its end: with 30 levels, one at index 29 adds
            // two spacings, one at 25 to 28 adds one, and earlier ones add none.
            if (i == levelButtonAmount - 1) {
                extra = 2;
            } else if (levelButtonAmount - i <= 5) {
                extra = 1;
            }
        }
    }
    if (engine::RectTransform* content = ContentRectTransform.Get()) {
        content->sizeDelta = {2 * p.firstLevelStartingPositionX + p.distanceBetweenLevelButtons * (main + extra), 0};
    }
    // Must come before the check, whose refreshes read the cached progress.
    ReadProgress();
    CheckWhichButtonsShouldBeVisible();
    levelsInitialized_ = true;
}

// Works out where an index stands and how its connector lies, and stores both for later refreshes.
// With a start of 100, a spacing of 200 and a bonus distance of (60, 80), a bonus level after one
// main level has mainX 300; above the row it lands at (160, 80), below it at (40, -80).
void LevelSelectionHandler::PlaceIndex(int index, int mainPosition, LevelButtonPosition pos, float buttonWidth) {
    const LevelSelectionProperties& p = levelSelectionProperties;
    const float spacing = p.distanceBetweenLevelButtons;
    const float mainX = p.firstLevelStartingPositionX + spacing * static_cast<float>(mainPosition);
    engine::Vector2 button{mainX, 0};
    float rotation = 0;
    engine::Vector3 scale = engine::Vector3::one();
    if (IsCupMap()) {
        // pos is ignored for cups, so the button stays at mainX; the doubled scale is that of the
        // connector.
        scale = {2, 2, 2};
    } else if (pos == LevelButtonPosition::BELOW_DEFAULT) {
        // A bonus level branches off the main level before it, which main already counts.
        button = {mainX - spacing - p.bonusLevelDistance.x, -p.bonusLevelDistance.y};
        rotation = 80;
    } else if (pos == LevelButtonPosition::ABOVE_DEFAULT) {
        button = {mainX - spacing + p.bonusLevelDistance.x, p.bonusLevelDistance.y};
        rotation = -100;
        scale = {1, -1, 1};
    }
    const auto i = static_cast<std::size_t>(index);
    AllLevelButtonPositions[i] = button;
    // The connector is placed half a button width to the right: a button at x 160 and 100 wide
    // gives 210.
    AllConnectorPositions[i] = {button.x + buttonWidth / 2, IsCupMap() ? 0.0f : button.y};
    AllConnectorRotations[i] = rotation;
    AllConnectorScales[i] = scale;
}

void LevelSelectionHandler::PlaceMarker(const engine::Ref<engine::RectTransform>& marker, int index) {
    engine::RectTransform* rt = marker.Get();
    if (!rt) return;
    rt->anchoredPosition = AllLevelButtonPositions[static_cast<std::size_t>(index)];
    Show(&rt->gameObject(), true);
}

int LevelSelectionHandler::IndexInSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slotIndex_.size())) return -1;
    return slotIndex_[static_cast<std::size_t>(slot)];
}

// Handles each scroll change: it finds the index now in the middle, searching from the last
// centre, and refills the slots on the side the window has moved to.
void LevelSelectionHandler::CheckWhichButtonsShouldBeVisible() {
    engine::ScrollRect* scroll = scrollRect.Get();
    engine::RectTransform* content = ContentRectTransform.Get();
    if (!scroll || !content || levelButtonAmount <= 0 || AllLevelButtonPositions.empty()) return;
    // The scroll position is turned into an x in the content, the scale the button positions use:
    // 0.5 of a width of 4400 gives 2200.
    const float p = scroll->HorizontalNormalizedPosition() * content->sizeDelta.x;
    const float s = levelSelectionProperties.distanceBetweenLevelButtons;
    const int previous = std::clamp(previouslyCentermostLevelIndex, 0, levelButtonAmount - 1);
    const float x0 = AllLevelButtonPositions[static_cast<std::size_t>(previous)].x;
    // While p is less than one spacing from the last centre, the window stays as it is, so small
    // scroll steps cost no refresh.
    if (std::fabs(x0 - p) < s) return;
    // The first index within one spacing of p, searching from the window's centre towards p. Past the last
    // (or before the first) button, where p can lie after a fling, the nearest one in that direction.
    const int step = p < x0 ? -1 : 1;
    int nearest = previous;
    float nearestDistance = std::fabs(x0 - p);
    bool found = false;
    // Takes the first match, not the closest. With buttons at 100, 300, 500 and 700, a spacing of
    // 200, a last centre of 0 and p at 650, index 2 wins at a distance of 150, although index 3 is
    // 50 away.
    for (int i = previous; i >= 0 && i < levelButtonAmount; i += step) {
        const float distance = std::fabs(AllLevelButtonPositions[static_cast<std::size_t>(i)].x - p);
        if (distance < s) {
            currentlyCentermostLevelIndex = i;
            found = true;
            break;
        }
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    if (!found) currentlyCentermostLevelIndex = nearest;
    const int current = currentlyCentermostLevelIndex;
    // Happens when p lies beyond the end button that is already the centre.
    if (current == previous) return;
    const int h = LevelButtonPoolSize / 2;
    const int first = std::max(current - h, 0);
    const int last = std::min(current + h, levelButtonAmount - 1);
    const int k = std::abs(previous - current);
    // A jump past the whole window refreshes the window only: indices outside it
    // would overwrite slots that the window's own indices need.
    if (current > previous) {
        // With a pool of 9, moving from 10 to 12 gives a window of 8 to 16 and k = 2, so 16, 15
        // and 14 are refilled; 15 and 16 are new, and 8 to 13 keep their slots.
        for (int i = last; i >= std::max(last - k, first); --i) RefreshIndex(i);
    } else {
        for (int i = first; i <= std::min(first + k, last); ++i) RefreshIndex(i);
    }
    previouslyCentermostLevelIndex = current;
}

void LevelSelectionHandler::RefreshIndex(int index) {
    const int slot = SlotOf(index);
    if (slot >= static_cast<int>(slotIndex_.size())) return;
    ++refreshCount_;
    slotIndex_[static_cast<std::size_t>(slot)] = index;
    if (IsCupMap()) {
        RefreshCupSlot(index, slot);
    } else {
        RefreshLevelSlot(index, slot);
    }
}

// Caches what level refreshes ask for again and again. A cup map needs neither value; without a
// LocalDataManager the earlier list stays in use.
void LevelSelectionHandler::ReadProgress() {
    if (IsCupMap()) return;
    // Progress changes in levels, not while the map scrolls; each menu set-up reads it anew.
    if (LocalDataManager::Instance) chosenBefore_ = LocalDataManager::Instance->LevelsChosenBefore();
    columnsUnlocked_ = OptionsHelper::ColumnsUnlocked();
}

// chosenBefore_ is indexed by the level's Index, not its place in the global order; an Index
// outside the list counts as not chosen.
bool LevelSelectionHandler::ChosenBefore(const LevelData& levelData) const {
    const int i = levelData.Index;
    return i >= 0 && static_cast<std::size_t>(i) < chosenBefore_.size() && chosenBefore_[static_cast<std::size_t>(i)];
}

// Fills the button before selecting it: InitLevelButton may show the new-level mark, which
// SelectButton must then hide.
void LevelSelectionHandler::RefreshLevelSlot(int index, int slot) {
    LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* d = levels ? levels->GetLevelData(index) : nullptr;
    if (!d) return;
    const auto s = static_cast<std::size_t>(slot);
    const auto i = static_cast<std::size_t>(index);
    if (LevelButtonUI* button = levelButtonUIs[s].Get()) {
        const bool showNew = d->IsBonusLevel && !ChosenBefore(*d);
        button->InitLevelButton(d, true, showNew, d->RecommendedCarIsOnlyPossibleCar,
                                levels->IsLevelOpen(index, columnsUnlocked_));
        // A finished level with a mark request is recorded as chosen by the button.
        if (showNew && d->Index >= 0 && levels->GetStarsFromLevel(index) > 0) {
            // Keeps the cached list in step with the button's record, so the next refill asks for
            // no mark. The list may be too short for Index, and the entries added by growing it
            // count as not chosen.
            if (static_cast<std::size_t>(d->Index) >= chosenBefore_.size())
                chosenBefore_.resize(static_cast<std::size_t>(d->Index) + 1, false);
            chosenBefore_[static_cast<std::size_t>(d->Index)] = true;
        }
    }
    if (engine::RectTransform* rt = levelButtonRectTransforms[s].Get()) {
        rt->anchoredPosition = AllLevelButtonPositions[i];
        // A slot's object starts inactive, so the first refill also has to show it.
        Show(&rt->gameObject(), true);
    }
    if (engine::RectTransform* crt = connectorRectTransforms[s].Get()) {
        crt->anchoredPosition = AllConnectorPositions[i];
        crt->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, AllConnectorRotations[i]));
        crt->transform().SetLocalScale(AllConnectorScales[i]);
    }
    // The connector follows the path, not the level's open state: a connector shown here is also
    // set open.
    const bool pathOn = levels->DoesLevelHaveNextMainLevel(index) || d->IsBonusLevel;
    if (LevelButtonConnector* connector = levelButtonConnectors[s].Get()) {
        Show(&connector->gameObject(), pathOn);
        connector->SetPathIsOpen(pathOn);
    }
    if (LevelButtonUI* button = levelButtonUIs[s].Get()) {
        // The slot may still be selected from the level it showed before, so both cases are set.
        if (index == selectedLevelIndex) {
            button->SelectButton();
        } else {
            button->DeselectButton();
        }
    }
}

void LevelSelectionHandler::RefreshCupSlot(int index, int slot) {
    CupDataHandlerSO* cups = cupDataHandler.Get();
    const auto s = static_cast<std::size_t>(slot);
    const auto i = static_cast<std::size_t>(index);
    if (LevelButtonUI* button = levelButtonUIs[s].Get()) button->InitCupRaceButton(cups, index);
    if (engine::RectTransform* rt = levelButtonRectTransforms[s].Get()) {
        rt->anchoredPosition = AllLevelButtonPositions[i];
        Show(&rt->gameObject(), true);
    }
    if (engine::RectTransform* crt = connectorRectTransforms[s].Get()) {
        crt->anchoredPosition = AllConnectorPositions[i];
        crt->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, AllConnectorRotations[i]));
        crt->transform().SetLocalScale(AllConnectorScales[i]);
    }
    // The test counts the cup's own races, not the number of cups.
    const bool pathOn = cups && index < cups->GetCupLevelAmount(index) + 1;
    if (LevelButtonConnector* connector = levelButtonConnectors[s].Get()) {
        Show(&connector->gameObject(), pathOn);
        // pathOn is false without a handler, so cups is not used when null.
        connector->SetPathIsOpen(pathOn && cups->IsCupOpen(index));
    }
}

// Refills the whole window without comparing centres, which a first show or a change of progress
// needs, as the scroll check could return early. centre must be a valid index; the caller clamps
// it.
void LevelSelectionHandler::FillWindow(int centre) {
    if (levelButtonAmount <= 0) return;
    ReadProgress();
    currentlyCentermostLevelIndex = centre;
    const int h = LevelButtonPoolSize / 2;
    const int last = std::min(centre + h, levelButtonAmount - 1);
    for (int i = std::max(centre - h, 0); i <= last; ++i) RefreshIndex(i);
    previouslyCentermostLevelIndex = centre;
}

// A level order outside the map is clamped: with 30 levels, 99 goes to 29 and -1 to 0.
void LevelSelectionHandler::SetScrollPositionToLevel(int levelOrder, bool useSmoothTransition,
                                                     float smoothTransitionDuration) {
    if (!startHasBeenInitialized) Initialize();
    if (levelButtonAmount <= 0 || AllLevelButtonPositions.empty()) return;
    const int centre = std::clamp(levelOrder, 0, levelButtonAmount - 1);
    // Comes before the target is read: filling puts the centre's button at its position, and the
    // scroll then aims at that rect.
    FillWindow(centre);
    engine::RectTransform* target = levelButtonRectTransforms[static_cast<std::size_t>(SlotOf(centre))].Get();
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!target || !scroll) return;
    ScrollRectFocus* focus = scrollRectSmoothFocus.Get();
    if (useSmoothTransition && focus) {
        focus->scrollToGoalDuration = smoothTransitionDuration;
        focus->MoveToTargetRectTransform(target);
        return;
    }
    // A smooth scroll still under way could carry the map off the position set next.
    if (focus) focus->ForceStopScrolling();
    UIExtensions::ScrollToCenter(*scroll, *target, 0);
}

void LevelSelectionHandler::SetScrollPositionToCup(int cupIndex) {
    if (!startHasBeenInitialized) Initialize();
    SetScrollPositionToLevel(cupIndex, false, 0);
}

// Compares slot numbers alone, so the window must already include levelIndex for the right button
// to be selected. It also records the level as chosen, both in the manager and in the cached list.
void LevelSelectionHandler::HighLightSelectedLevelButton(int levelIndex, const LevelData* levelData) {
    if (!levelData) return;
    const int selectedSlot = SlotOf(levelIndex);
    for (std::size_t s = 0; s < levelButtonUIs.size(); ++s) {
        LevelButtonUI* button = levelButtonUIs[s].Get();
        if (static_cast<int>(s) != selectedSlot) {
            if (button) button->DeselectButton();
            continue;
        }
        if (button) button->SelectButton();
    }
    if (LevelDataManager* levels = LevelDataManager::Instance)
        levels->SetIsLevelChosenBefore(levelData->GlobalOrderNumber, true);
    // The manager is told the GlobalOrderNumber, while the cached list uses Index, so the two must
    // not be mixed.
    if (levelData->Index >= 0) {
        if (static_cast<std::size_t>(levelData->Index) >= chosenBefore_.size())
            chosenBefore_.resize(static_cast<std::size_t>(levelData->Index) + 1, false);
        chosenBefore_[static_cast<std::size_t>(levelData->Index)] = true;
    }
    // Kept so that RefreshLevelSlot selects the button again when the level scrolls back into the
    // window.
    selectedLevelIndex = levelIndex;
    ShowInfoCorner(*levelData);
}

void LevelSelectionHandler::ShowInfoCorner(const LevelData& d) {
    const LevelInfoUI& info = levelInfoUI;
    const LevelDataManager* levels = LevelDataManager::Instance;
    const int gon = d.GlobalOrderNumber;
    if (engine::Text* name = info.chosenLevelNameText.Get()) {
        const std::string quoted = LevelDataManager::QuotedName(&d);
        // Rich text draws the level code in white and 10 larger than the text's own size; the
        // space goes in just when a quoted name follows.
        name->text = "<color=white><size=" + std::to_string(name->fontSize + 10) + ">" + d.LevelCode +
                     "</size></color>" + (quoted.empty() ? "" : " " + quoted);
    }
    if (info.levelInfoCornerAnimator) info.levelInfoCornerAnimator->SetTrigger("appear");
    const int keys = d.NumberOfSecretCollectibles;
    if (engine::Text* found = info.secretsFoundText.Get())
        found->text = std::to_string(LevelButtonUI::KeysFoundInLevel(d)) + "/" + std::to_string(keys);
    // A level without keys would read "0/0", so its counter is hidden.
    Show(info.secretsFoundParent.Get(), keys > 0);
    if (engine::Text* gems = info.gemsRewardText.Get()) {
        const PlayfabDataManager* profile = PlayfabDataManager::Instance;
        gems->text = std::to_string(profile ? profile->GetLevelGemReward(d.Index) : d.GemReward);
    }
    // The finished marks go on together at exactly 3 stars; 1 or 2 stars show none.
    const bool threeStars = levels && levels->GetStarsFromLevel(gon) == 3;
    for (const auto& go : info.levelObjectiveFinishedGOs) Show(go.Get(), threeStars);
    if (const LevelDIfficultyIconHandlerSO* icons = levelDifficultyIconHandlerSO.Get()) {
        if (engine::Text* text = info.difficultyLevelText.Get()) {
            text->text = icons->GetTextByDifficulty(d.Difficulty);
            text->color = icons->GetColorByDifficulty(d.Difficulty);
        }
        if (engine::Image* icon = info.difficultyLevelIcon.Get())
            icon->sprite.Set(icons->GetSpriteByDifficulty(d.Difficulty));
    }
    std::array<std::string, 3> lines{"前3名", "前2名", "第1名"};
    // Racing levels list a top 3, a top 2 and a first place; other levels list the finish, then a
    // time or the train race, then all coins.
    if (!d.IsRacingLevel) {
        lines = {"到达终点", d.IsTrainRacing ? std::string("火车竞速") : "耗时少于 " + GameUI::FormatTime(d.TargetTime),
                 "收集所有 金币"};
    }
    for (std::size_t j = 0; j < info.levelObjectiveTexts.size() && j < 3; ++j) {
        if (engine::Text* text = info.levelObjectiveTexts[j].Get()) text->text = lines[j];
    }
}

// Selects by slot as the level version does, but records nothing as chosen and leaves the info
// corner alone.
void LevelSelectionHandler::HighLightSelectedCupButton(int cupIndex) {
    if (!startHasBeenInitialized) Initialize();
    const int selectedSlot = SlotOf(cupIndex);
    for (std::size_t s = 0; s < levelButtonUIs.size(); ++s) {
        LevelButtonUI* button = levelButtonUIs[s].Get();
        if (!button) continue;
        if (static_cast<int>(s) == selectedSlot) {
            button->SelectButton();
        } else {
            button->DeselectButton();
        }
    }
    selectedLevelIndex = cupIndex;
}

// Searches the pooled buttons by the level they show now, so a level outside the window gets no
// animation; a cup button has no level data and is passed over.
void LevelSelectionHandler::ShowLevelPathAnimation(int globalOrderNumber, bool isGoalLevel) {
    for (const auto& ref : levelButtonUIs) {
        LevelButtonUI* button = ref.Get();
        const LevelData* d = button ? button->currentlyUsedLevelData() : nullptr;
        if (!d || d->GlobalOrderNumber != globalOrderNumber) continue;
        if (isGoalLevel) {
            button->PlayGoalAnimation();
        } else {
            button->PlayShortTermGoalPathAnimation();
        }
        return;
    }
}

// Steps through the pool in a ring: in a pool of 9, slot 3 is followed by 4 and slot 8 by 0.
int LevelSelectionHandler::GetNextLevelButtonPoolIndex(int poolIndex) const {
    const int next = poolIndex + 1;
    return next >= static_cast<int>(LevelButtonPool.size()) ? 0 : next;
}

// The same ring for the connectors, which have a pool of their own.
int LevelSelectionHandler::GetNextLevelConnectorPoolIndex(int poolIndex) const {
    const int next = poolIndex + 1;
    return next >= static_cast<int>(LevelConnectorPool.size()) ? 0 : next;
}
