/*
 * Shows the panel before an event race and starts or leaves that race. SetEvent copies the ghost,
 * the player's profile and the free-race flag into the panel, and OnRaceButtonPressed later relies
 * on that flag, so SetEvent has to run first. The player's car picture may arrive later; a
 * subscription to the event manager then replaces it on the panel.
 */
#include "modes/events/EventGameUI.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/math/Color.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level_objects/ObjectPool.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"
#include "ui/GameUI.h"

void EventGameUI::Describe(engine::Fields<EventGameUI>& f) {
    f("LevelNameText", &EventGameUI::LevelNameText);
    f("OpponentNameText", &EventGameUI::OpponentNameText);
    f("PlayerNameText", &EventGameUI::PlayerNameText);
    f("RaceGemButtonText", &EventGameUI::RaceGemButtonText);
    f("OpponentFlag", &EventGameUI::OpponentFlag);
    f("PlayerFlag", &EventGameUI::PlayerFlag);
    f("OpponentCar", &EventGameUI::OpponentCar);
    f("PlayerCar", &EventGameUI::PlayerCar);
    f("UI", &EventGameUI::UI);
    f("RaceButton", &EventGameUI::RaceButton);
    f("RaceGemButton", &EventGameUI::RaceGemButton);
    f("Loading", &EventGameUI::Loading);
    f("NotEnoughGemsTextRectTransform", &EventGameUI::NotEnoughGemsTextRectTransform);
    f.Method("OnRaceButtonPressed", &EventGameUI::OnRaceButtonPressed);
    f.Method("OnReplayButtonPressed", &EventGameUI::OnReplayButtonPressed);
    f.Method("OnExitButtonPressed", &EventGameUI::OnExitButtonPressed);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetPicture(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> picture) {
    if (image) image->sprite.Set(std::move(picture));
}

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

bool IsEvent() { return GameManager::Instance && GameManager::Instance->IsEvent; }

}  // namespace

// Clears the loading sign that OnRaceButtonPressed may have left on from an earlier race.
void EventGameUI::OnEnable() { SetActive(Loading, false); }

void EventGameUI::Start() {
    // Outside an event the panel stays hidden until SetEvent shows it.
    SetActive(UI, IsEvent());
    if (EventManager* events = EventManager::Instance) {
        // The handler captures this, so OnDestroy has to drop the subscription before the panel
        // goes.
        pictureChanged_ = events->OnPlayerCarSpriteChanged.Add([this] { OnPlayerCarSpriteChanged(); });
    }
}

void EventGameUI::OnDestroy() { pictureChanged_.Reset(); }

void EventGameUI::OnPlayerCarSpriteChanged() {
    if (const EventManager* events = EventManager::Instance) SetPicture(PlayerCar, events->PlayerCarSprite);
}

void EventGameUI::SetEvent() {
    const EventManager* events = EventManager::Instance;
    // Without the manager a default-constructed info fills the panel instead.
    const EventManager::CurrentEventLevelInfo info =
        events ? events->GetCurrentLevelInfo() : EventManager::CurrentEventLevelInfo{};
    const LevelDataManager* levels = LevelDataManager::Instance;
    const GameManager* game = GameManager::Instance;
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const GameData* data = GameData::Instance;
    if (LevelNameText)
        LevelNameText->text = levels && game ? levels->GetLevelNameOrCode(game->SelectedGlobalOrderNumber) : "";
    if (OpponentNameText) OpponentNameText->text = info.OpponentName;
    if (PlayerNameText) PlayerNameText->text = profile ? profile->PlayerName() : "";
    SetPicture(OpponentFlag, data ? data->GetFlagSprite(info.OpponentFlag) : nullptr);
    SetPicture(PlayerFlag, data && profile ? data->GetFlagSprite(profile->Flag) : nullptr);
    SetPicture(OpponentCar, info.OpponentCarSprite);
    SetPicture(PlayerCar, events ? events->PlayerCarSprite : nullptr);
    // Free means the level has no record for the day, or one with zero attempts. Exactly one of
    // the two race buttons is switched on.
    isFreeRace = info.IsFree;
    SetActive(RaceButton, isFreeRace);
    SetActive(RaceGemButton, !isFreeRace);
    if (RaceGemButtonText) {
        // A missing profile counts as an empty wallet: the text turns red at 0 gems and is white
        // from 1 up.
        const bool noGems = !profile || profile->Gems() <= 0;
        RaceGemButtonText->color = noGems ? engine::Color(1, 0.25f, 0.25f, 1) : engine::Color::white();
    }
    SetActive(UI, true);
}

void EventGameUI::OnRaceButtonPressed() {
    ClickSound();
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // A retry needs gems in the wallet; it takes none.
    if (isFreeRace || (profile && profile->Gems() > 0)) {
        // The loading sign goes up before the level starts; OnEnable takes it down again.
        SetActive(Loading, true);
        if (EventManager::Instance) EventManager::Instance->StartRace();
        return;
    }
    // Reached for a gem race with 0 gems or no profile. The message is kept in shownMessage even
    // when no pool exists to animate it.
    shownMessage = "Not enough gems!";
    if (ObjectPool* pool = ObjectPool::Instance) {
        // Without the marker transform the text appears at the default position.
        const engine::Vector2 at =
            NotEnoughGemsTextRectTransform ? NotEnoughGemsTextRectTransform->anchoredPosition : engine::Vector2{};
        pool->SetAnimatedUiInfoText(shownMessage, at);
    }
}

void EventGameUI::OnReplayButtonPressed() { ClickSound(); }

void EventGameUI::OnExitButtonPressed() {
    ClickSound();
    // The race is marked finished before the menu returns; the events page opens last, after this
    // panel is hidden.
    if (GameManager* game = GameManager::Instance) game->SetEventRaceFinished();
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
    SetActive(UI, false);
    if (EventMenuUI::Instance) EventMenuUI::Instance->OpenEvents();
}
