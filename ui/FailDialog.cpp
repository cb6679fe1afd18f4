/*
 * Runs the dialog of a lost level. Opening it sets the skip buttons, schedules an ad and reports
 * the failure; the buttons then pass their work to the game UI, the ad service or the player
 * profile and destroy the dialog once their action goes through. Both ways of skipping end in the
 * static SkipLevel, which moves progress to the next column.
 */
#include "ui/FailDialog.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/MyComponentExt.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "services/MyAndroid.h"
#include "services/NetChecker.h"
#include "ui/GameSuccessUI.h"
#include "ui/GameUI.h"
#include "ui/MyBtnLayout.h"

namespace Common {

void FailDialog::Describe(engine::Fields<FailDialog>& f) {
    f("m_ObjBtnHome", &FailDialog::m_ObjBtnHome);
    f("m_ObjBtnReplay", &FailDialog::m_ObjBtnReplay);
    f("m_ObjBtnRevive", &FailDialog::m_ObjBtnRevive);
    f("m_ObjBtnSkip", &FailDialog::m_ObjBtnSkip);
    f("m_ObjBtnGemSkip", &FailDialog::m_ObjBtnGemSkip);
    f("m_MyBtnLayout", &FailDialog::m_MyBtnLayout);
    f.Method("Btn_Home", &FailDialog::Btn_Home);
    f.Method("Btn_Replay", &FailDialog::Btn_Replay);
    f.Method("Btn_Revive", &FailDialog::Btn_Revive);
    f.Method("Btn_Skip", &FailDialog::Btn_Skip);
    f.Method("Btn_SkipByGem", &FailDialog::Btn_SkipByGem);
}

namespace {

std::string LevelCode() { return LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelCode() : ""; }

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

}  // namespace

void FailDialog::OnEnable() {
    // Opened during a frame's updates, the dialog is drawn once before its first
    // frame starts it: the buttons are set now, so that frame shows them as they are.
    if (!buttonsSet_) SetUpButtons();
}

void FailDialog::SetUpButtons() {
    buttonsSet_ = true;
    // Without a GameManager the gem skip stays hidden, just as when the level may not be skipped.
    if (m_ObjBtnGemSkip) m_ObjBtnGemSkip->SetActive(GameManager::Instance && GameManager::Instance->ThisLevelCanSkip());
    if (m_ObjBtnSkip) m_ObjBtnSkip->SetActive(false);
    // Comes last, so that the layout works with the final set of visible buttons.
    if (m_MyBtnLayout) m_MyBtnLayout->LayoutChildren();
}

void FailDialog::Start() {
    // The delay is held in milliseconds and DelayRun is given seconds: the fallback of 400 becomes
    // 0.4.
    const int delayMs = DonotDestroy::Instance ? DonotDestroy::Instance->m_GameOverCpAdsDelayTime : 400;
    MyComponentExt::DelayRun(*this, static_cast<float>(delayMs) / 1000.0f, [] { MyAndroid::ShowSingleDialogAd(); });
    MyAndroid::Report("game_failed", LevelCode());
}

void FailDialog::Close() { engine::World::Current().Destroy(&gameObject()); }

void FailDialog::Btn_Home() {
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
    Close();
}

void FailDialog::Btn_Replay() {
    if (GameUI::Instance) GameUI::Instance->RestartPressed();
    Close();
}

void FailDialog::Btn_Revive() {
    // The callback may run after the dialog is gone, so it holds a Ref and looks the dialog up
    // again instead of keeping a raw pointer.
    engine::Ref<FailDialog> self(this);
    if (GameUI::Instance)
        GameUI::Instance->CheckPointPressed([self] {
            if (FailDialog* dialog = self.Get()) dialog->Close();
        });
}

void FailDialog::Btn_Skip() {
    ClickSound();
    engine::Ref<FailDialog> self(this);
    MyAndroid::PlayVideoAd("跳过关卡", [self] {
        if (FailDialog* dialog = self.Get()) dialog->Close();
        MyLog::Info("[跳过关卡] 视频成功!");
        // Static, so the skip earned by the video still goes through when the dialog no longer
        // exists.
        SkipLevel();
    });
}

void FailDialog::Btn_SkipByGem() {
    ClickSound();
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // With 9 gems the store opens on its gem page and the dialog stays open with nothing spent;
    // with 10 the skip is paid and leaves 0.
    if (!profile || profile->Gems() < kSkipPrice) {
        if (GameManager* game = GameManager::Instance) {
            game->ToggleStore(true);
            if (IStorePanel* shop = game->Shop()) shop->MoveTo(Common::ShopPos::Gem);
        }
        return;
    }
    profile->SetGems(profile->Gems() - kSkipPrice);
    Close();
    SkipLevel();
}

void FailDialog::SkipLevel() {
    // Read first, because UnlockNextColumn stores the next level's order number as the current
    // one, while the report has to name the level that was skipped.
    const std::string skipped = LevelCode();
    GameSuccessUI::UnlockNextColumn();
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
    MyAndroid::Report("game_skip", skipped);
    // Uploaded last, after the unlock has been written.
    if (NetChecker::Instance) NetChecker::Instance->Upload(false);
}

}  // namespace Common
