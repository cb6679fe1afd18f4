/*
 * Offers a revive against a countdown. ShowOffer picks between the one-time tutorial, a free
 * revive, and the video and gem pair, and Step runs the clock from Update. A revive goes through
 * GameUI and closes the dialog; giving up or running out of time leads to GotoNextPage instead.
 * The m_Stoped flag holds the clock during the tutorial and while the store is open, and
 * StroeClosed releases it.
 */
#include "ui/ReviveDialog1.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/IDailyEvent.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/MyAndroid.h"
#include "ui/DialogMgr.h"
#include "ui/GameUI.h"
#include "ui/PfRes.h"
#include "ui/TutorialDialog.h"

namespace Common {

namespace {

// Accepts null, so callers can pass an unset reference's Get() directly.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

bool IsEvent() { return GameManager::Instance && GameManager::Instance->IsEvent; }

}  // namespace

void ReviveDialog1::Describe(engine::Fields<ReviveDialog1>& f) {
    f("m_lbCountDownTime", &ReviveDialog1::m_lbCountDownTime);
    f("m_ImgFill", &ReviveDialog1::m_ImgFill);
    f("m_rtBtnTutorial", &ReviveDialog1::m_rtBtnTutorial);
    f("m_ObjNormalState", &ReviveDialog1::m_ObjNormalState);
    f("m_rtBtnVideo", &ReviveDialog1::m_rtBtnVideo);
    f("m_rtBtnGem", &ReviveDialog1::m_rtBtnGem);
    f("m_rtFreeBtn", &ReviveDialog1::m_rtFreeBtn);
    f("m_lbRestFreeCount", &ReviveDialog1::m_lbRestFreeCount);
    f.Method("Btn_FreeRevive", &ReviveDialog1::Btn_FreeRevive);
    f.Method("Btn_VideoRevive", &ReviveDialog1::Btn_VideoRevive);
    f.Method("Btn_GemRevive", &ReviveDialog1::Btn_GemRevive);
    f.Method("Btn_GiveUp", &ReviveDialog1::Btn_GiveUp);
}

void ReviveDialog1::OnEnable() {
    if (GameManager* game = GameManager::Instance) storeClosed_ = game->OnStoreClosed.Add([this] { StroeClosed(); });
    // Opened during a frame's updates, the dialog is drawn once before its first
    // frame starts it: the offer is laid out now, so that frame shows it as it is.
    if (!offerShown_) ShowOffer();
}

// The handler captures this, so the subscription made in OnEnable is dropped as soon as the dialog
// is disabled.
void ReviveDialog1::OnDisable() { storeClosed_ = {}; }

void ReviveDialog1::StroeClosed() {
    MyLog::Info("===> [StroeClosed] Called!");
    // Resumes the countdown that Btn_GemRevive stopped, with the elapsed time kept.
    m_Stoped = false;
}

void ReviveDialog1::Start() {
    if (!tutorialPending_) return;
    // Opened from here rather than while this dialog is made, so that it lies above it.
    tutorialPending_ = false;
    DialogMgr* dialogs = DialogMgr::instance;
    engine::GameObject* copy =
        dialogs && PfRes::Instance ? dialogs->ShowDialog(PfRes::Instance->pf_TutorialDialog.Get()) : nullptr;
    if (TutorialDialog* tutorial = copy ? copy->GetComponent<TutorialDialog>() : nullptr) {
        // The tutorial calls back later, perhaps when this dialog no longer exists, hence the Ref
        // instead of a bare this.
        engine::Ref<ReviveDialog1> self(this);
        tutorial->ShowTutorial(TutorialType::Revive, m_rtBtnTutorial.Get(), [self] {
            if (ReviveDialog1* dialog = self.Get()) dialog->Close();
        });
    }
}

void ReviveDialog1::ShowOffer() {
    // Set before the tutorial's early return, so neither kind of offer is laid out twice.
    offerShown_ = true;
    m_LastSecond = static_cast<int>(kTotalTime);
    if (m_lbCountDownTime) m_lbCountDownTime->text = std::to_string(m_LastSecond);
    if (m_ImgFill) m_ImgFill->fillAmount = 1;
    if (!OptionsHelper::HasReviveTutorialShowed()) {
        // The first revive ever on this device: the spotlight shows the way, the clock waits.
        SetShown(m_rtBtnTutorial.Get(), true);
        if (m_ObjNormalState) m_ObjNormalState->SetActive(false);
        // Recorded as soon as the tutorial is chosen, not when it is finished, so the next revive
        // dialog shows the normal offer.
        OptionsHelper::SetHasReviveTutorialShowed(true);
        m_Stoped = true;
        // Start picks this up and opens the tutorial dialog.
        tutorialPending_ = true;
        return;
    }
    SetShown(m_rtBtnTutorial.Get(), false);
    if (m_ObjNormalState) m_ObjNormalState->SetActive(true);
    const LevelData* level = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelData() : nullptr;
    // The free allowance depends on the level's difficulty; with no level data it is the one for
    // Beginner.
    const int freeRevives = MyAndroid::GetFreeReviveCount(level ? level->Difficulty : Difficulty::Beginner);
    const int revived = GameUI::Instance ? GameUI::Instance->m_DataForEveryLevel.revivedCount : 0;
    // Every revive in this level counts against the allowance, paid ones too. With 2 free and 1
    // used the free button shows 1 left; after the second, video and gem replace it. Events never
    // offer a free one.
    const bool offerFree = revived < freeRevives && !IsEvent();
    SetShown(m_rtFreeBtn.Get(), offerFree);
    SetShown(m_rtBtnVideo.Get(), !offerFree);
    SetShown(m_rtBtnGem.Get(), !offerFree);
    if (offerFree && m_lbRestFreeCount)
        m_lbRestFreeCount->text = "免费复活(" + std::to_string(freeRevives - revived) + ")";
}

void ReviveDialog1::Update() { Step(engine::Time::DeltaTime()); }

// Advances the clock by dt seconds. The end is handled first, so the code below always has time
// left and the fill stays above 0.
void ReviveDialog1::Step(float dt) {
    if (m_Stoped) return;
    m_ElapsedTime += dt;
    if (m_ElapsedTime >= kTotalTime) {
        if (SoundController::Instance) SoundController::Instance->PlayCountdownBeep(true);
        if (m_lbCountDownTime) m_lbCountDownTime->text = "0";
        if (m_ImgFill) m_ImgFill->fillAmount = 0;
        // Keeps a further Update from opening the next page a second time before the dialog is
        // gone.
        m_Stoped = true;
        GotoNextPage();
        return;
    }
    const float left = kTotalTime - m_ElapsedTime;
    // Rounds up, so the label reads 5 with 4.2 seconds left, turns to 4 at exactly 4.0 and reaches
    // 0 only at the end.
    const int second = static_cast<int>(std::ceil(left));
    if (m_ImgFill) m_ImgFill->fillAmount = left / kTotalTime;
    // Text and beep follow whole seconds, while the fill above moves every frame.
    if (second != m_LastSecond) {
        m_LastSecond = second;
        if (m_lbCountDownTime) m_lbCountDownTime->text = std::to_string(second);
        if (SoundController::Instance) SoundController::Instance->PlayCountdownBeep(false);
    }
}

void ReviveDialog1::Close() { engine::World::Current().Destroy(&gameObject()); }

void ReviveDialog1::Btn_FreeRevive() {
    ClickSound();
    GameUI* ui = GameUI::Instance;
    // Counted before Revive, so the next offer in this level already sees this one as used.
    if (ui) ++ui->m_DataForEveryLevel.revivedCount;
    MyAndroid::Report("free_revive");
    if (ui) ui->Revive();
    Close();
}

void ReviveDialog1::Btn_VideoRevive() {
    ClickSound();
    engine::Ref<ReviveDialog1> self(this);
    MyAndroid::PlayVideoAd("CheckPoint复活", [self] {
        // An answer after the offer ended (given up or timed out) revives nothing.
        ReviveDialog1* dialog = self.Get();
        if (!dialog || dialog->m_ElapsedTime >= kTotalTime) return;
        // Closed first, which also happens when no GameUI is there to revive; nothing after this
        // line uses the dialog.
        dialog->Close();
        MyLog::Info("[CheckPoint复活] 视频成功....");
        MyAndroid::Report("video_revive");
        if (GameUI* ui = GameUI::Instance) {
            ++ui->m_DataForEveryLevel.usedVideoCount;
            ++ui->m_DataForEveryLevel.revivedCount;
            ui->Revive();
        }
    });
}

void ReviveDialog1::Btn_GemRevive() {
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // Too few gems, or no profile, sends the player to the store's gem section. Nothing is charged
    // and the dialog stays open.
    if (!profile || profile->Gems() < kRevivePrice) {
        MyLog::Info("等待实现...");
        if (GameManager* game = GameManager::Instance) {
            game->ToggleStore(true);
            if (IStorePanel* shop = game->Shop()) shop->MoveTo(Common::ShopPos::Gem);
        }
        // The countdown waits while the player shops; StroeClosed starts it again.
        m_Stoped = true;
        return;
    }
    GameUI* ui = GameUI::Instance;
    if (ui) {
        ++ui->m_DataForEveryLevel.revivedCount;
        ++ui->m_DataForEveryLevel.usedGemCount;
    }
    // The check above guarantees at least the price, so the balance cannot drop below zero.
    profile->SetGems(profile->Gems() - kRevivePrice);
    if (ui) ui->Revive();
    Close();
}

void ReviveDialog1::Btn_GiveUp() { GotoNextPage(); }

// Shared end of the offer for giving up and for time running out. An event is marked finished and
// handed to GameUI, and any other level gets the fail dialog. This dialog closes in either case,
// even when the managers are absent.
void ReviveDialog1::GotoNextPage() {
    MyLog::Info("===> GotoNextPage");
    if (IsEvent()) {
        if (IDailyEvent::Instance) IDailyEvent::Instance->SetRaceFinished(true);
        if (GameUI::Instance) GameUI::Instance->EventLevelFinished();
    } else if (DialogMgr::instance && PfRes::Instance) {
        DialogMgr::instance->ShowDialog(PfRes::Instance->pf_FailDialog.Get());
    }
    Close();
}

}  // namespace Common
