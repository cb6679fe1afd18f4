/*
 * Fills the result dialog from the event manager's ghost and verdict and from the level's clock,
 * then hands the race to the daily ranking. Start runs SetEventUI, which reads the managers
 * through their Instance pointers. The winner and loser columns are fixed widgets, so the verdict
 * decides whose data goes into which. Each button handler passes control back to the managers and
 * then destroys the dialog.
 */
#include "modes/events/EventFinishedUI.h"

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"
#include "services/EventRankManager.h"
#include "services/EventUploadItem.h"
#include "services/MyAndroid.h"
#include "services/NetChecker.h"
#include "ui/GameUI.h"
#include "ui/MyBtnLayout.h"

void EventFinishedUI::Describe(engine::Fields<EventFinishedUI>& f) {
    f("LevelNameText", &EventFinishedUI::LevelNameText);
    f("WinnerNameText", &EventFinishedUI::WinnerNameText);
    f("LoserNameText", &EventFinishedUI::LoserNameText);
    f("WinnerDeltaTimeText", &EventFinishedUI::WinnerDeltaTimeText);
    f("WinnerTimeText", &EventFinishedUI::WinnerTimeText);
    f("LoserTimeText", &EventFinishedUI::LoserTimeText);
    f("LoserDeltaTimeText", &EventFinishedUI::LoserDeltaTimeText);
    f("WinnerFlag", &EventFinishedUI::WinnerFlag);
    f("LoserFlag", &EventFinishedUI::LoserFlag);
    f("WinnerCar", &EventFinishedUI::WinnerCar);
    f("LoserCar", &EventFinishedUI::LoserCar);
    f("activeOnlyAfterWin", &EventFinishedUI::activeOnlyAfterWin);
    f("activeOnlyAfterLoss", &EventFinishedUI::activeOnlyAfterLoss);
    f("m_MyBtnLayout", &EventFinishedUI::m_MyBtnLayout);
    f("m_ObjBtnHome", &EventFinishedUI::m_ObjBtnHome);
    f("m_ObjBtnReplay", &EventFinishedUI::m_ObjBtnReplay);
    f("m_ObjBtnContinue", &EventFinishedUI::m_ObjBtnContinue);
    f.Method("Btn_Home", &EventFinishedUI::Btn_Home);
    f.Method("Btn_Continue", &EventFinishedUI::Btn_Continue);
    f.Method("Btn_Replay", &EventFinishedUI::Btn_Replay);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void SetPicture(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> picture) {
    if (!image) return;
    // The null test must come before the move below, which leaves picture empty. An image without
    // a picture is switched off.
    image->SetEnabled(picture != nullptr);
    image->sprite.Set(std::move(picture));
}

std::shared_ptr<engine::Sprite> Flag(const std::string& code) {
    // Without GameData there is no flag, and SetPicture then switches the image off.
    return GameData::Instance ? GameData::Instance->GetFlagSprite(code) : nullptr;
}

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

}  // namespace

void EventFinishedUI::Start() {
    Common::MyAndroid::HideIconAd();
    SetEventUI();
    Common::MyAndroid::ShowSingleDialogAd();
}

// Shows the race and also uploads it, so a second call would hand the same race to the ranking
// again.
void EventFinishedUI::SetEventUI() {
    EventManager* events = EventManager::Instance;
    // Without the manager, or once the event has ended, there is no result to show, so the dialog
    // leaves by the home route and skips the upload.
    if (!events || events->IsEventEnded()) {
        Btn_Home();
        return;
    }
    const EventManager::CurrentEventLevelInfo info = events->GetCurrentLevelInfo();
    // The verdict needs more than a finish: WasEventVictory compares the level's time with the
    // ghost's as well.
    const bool win = events->WasEventVictory();
    const LevelController* level = LevelController::Instance;
    const float time = level ? level->GameTime : 0.f;
    const LevelDataManager* levels = LevelDataManager::Instance;
    const GameManager* game = GameManager::Instance;
    SetText(LevelNameText, levels && game ? levels->GetLevelNameOrCode(game->SelectedGlobalOrderNumber) : "");
    const std::string p = Helpers::FormatRaceTime(time, 3);
    const std::string o = Helpers::FormatRaceTime(info.OpponentTime, 3);
    // Player minus ghost: 58.2 s against 60 s gives -1.8, and 63 s gives 3.
    const std::string d = Helpers::FormatRaceTime(time - info.OpponentTime, 3);
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const std::string playerName = profile ? profile->PlayerName() : std::string();
    const std::string playerFlag = profile ? profile->Flag : std::string();
    if (win) {
        SetText(WinnerNameText, playerName);
        SetPicture(WinnerFlag, Flag(playerFlag));
        SetPicture(WinnerCar, events->PlayerCarSprite);
        SetText(WinnerTimeText, p);
        SetText(LoserNameText, info.OpponentName);
        SetPicture(LoserFlag, Flag(info.OpponentFlag));
        SetPicture(LoserCar, info.OpponentCarSprite);
        SetText(LoserTimeText, o);
        SetText(WinnerDeltaTimeText, d);
        // Only the player's column carries a difference, so the other one is cleared.
        SetText(LoserDeltaTimeText, "");
    } else {
        SetText(WinnerNameText, info.OpponentName);
        SetPicture(WinnerFlag, Flag(info.OpponentFlag));
        SetPicture(WinnerCar, info.OpponentCarSprite);
        SetText(WinnerTimeText, o);
        SetText(WinnerDeltaTimeText, "");
        SetText(LoserNameText, playerName);
        SetPicture(LoserFlag, Flag(playerFlag));
        SetPicture(LoserCar, events->PlayerCarSprite);
        // A loss can also be a run that ended early. With a ghost of 60 s, a run stopped at 20 s
        // shows "-" and no difference, while 63 s shows the time and a "+" before the 3 s
        // difference.
        const bool slower = time > info.OpponentTime;
        SetText(LoserTimeText, slower ? p : "-");
        SetText(LoserDeltaTimeText, slower ? "+" + d : "");
    }
    for (const auto& obj : activeOnlyAfterWin) SetActive(obj, win);
    for (const auto& obj : activeOnlyAfterLoss) SetActive(obj, !win);
    SetActive(m_ObjBtnContinue, win);
    SetActive(m_ObjBtnHome, !win);
    SetActive(m_ObjBtnReplay, !win);
    // The layout runs after the three buttons have got their final state.
    if (m_MyBtnLayout) m_MyBtnLayout->LayoutChildren();

    if (Common::NetChecker::Instance) Common::NetChecker::Instance->Upload(false);
    if (Common::EventRankManager* ranks = Common::EventRankManager::Instance) {
        MyLog::Info("EventRankManager.Instance.PlayingMatchId:" + ranks->PlayingMatchId);
        // time is the level's clock even after a loss; win tells the two cases apart.
        ranks->UploadEventRankData(Common::EventUploadItem(time, win, ranks->PlayingMatchId));
        ranks->ForceReqRankData = true;
    }
}

void EventFinishedUI::Btn_Home() {
    ClickSound();
    if (GameManager* game = GameManager::Instance) game->SetEventRaceFinished();
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
    Close();
}

void EventFinishedUI::Btn_Continue() {
    ClickSound();
    // This route differs from Btn_Home in ending on the events page; the race is marked finished
    // before the menu opens.
    if (GameManager* game = GameManager::Instance) {
        game->SetEventRaceFinished();
        game->OpenMenu();
    }
    if (GameUI::Instance) GameUI::Instance->SetEvent(false);
    if (EventMenuUI::Instance) EventMenuUI::Instance->OpenEvents();
    Close();
}

void EventFinishedUI::Btn_Replay() {
    ClickSound();
    const LevelDataManager* levels = LevelDataManager::Instance;
    const GameManager* game = GameManager::Instance;
    const LevelData* level = levels && game ? levels->GetLevelData(game->SelectedGlobalOrderNumber) : nullptr;
    // The event manager expects the catalogue index, not the selected campaign number, hence the
    // lookup above. openGarage is false here, where a level card passes true.
    if (EventManager::Instance && level) EventManager::Instance->OnEventLevelButtonPressed(level->Index, false);
    Close();
}

void EventFinishedUI::Close() { engine::World::Current().Destroy(&gameObject()); }
