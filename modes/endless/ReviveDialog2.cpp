/*
 * Runs a timed revive offer that ends either in EndlessRevive, which resumes the run, or in
 * GotoNextPage, which finishes the level. Both lead to Close, which hides a kept copy and destroys
 * any other. Open prepares an offer for Start and Reopen alike, taking the run's revive counts
 * from GameUI to set the price and the buttons. A gem revive that can't be paid opens the store
 * and pauses the countdown until the store's closed event.
 */
#include "modes/endless/ReviveDialog2.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/GameResult.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessNewLife.h"
#include "services/MyAndroid.h"
#include "ui/GameUI.h"

namespace Common {

void ReviveDialog2::Describe(engine::Fields<ReviveDialog2>& f) {
    f("m_lbCountDownTime", &ReviveDialog2::m_lbCountDownTime);
    f("m_ImgFill", &ReviveDialog2::m_ImgFill);
    f("m_ObjBtnFree", &ReviveDialog2::m_ObjBtnFree);
    f("m_ObjBtnGem", &ReviveDialog2::m_ObjBtnGem);
    f("m_lbGemPrice", &ReviveDialog2::m_lbGemPrice);
    f.Method("Btn_FreeRevive", &ReviveDialog2::Btn_FreeRevive);
    f.Method("Btn_GemRevive", &ReviveDialog2::Btn_GemRevive);
    f.Method("Btn_GiveUp", &ReviveDialog2::Btn_GiveUp);
}

// The first four gem revives cost 5 each (counts 0 to 3), the fifth costs 10 and later ones 20.
int ReviveDialog2::PriceAfter(int usedGemRevives) {
    if (usedGemRevives < 4) return 5;
    return usedGemRevives == 4 ? 10 : 20;
}

void ReviveDialog2::OnEnable() {
    // A kept copy stays subscribed while hidden (a hidden offer has no countdown to resume), so that showing it
    // makes nothing.
    if (storeClosed_.Active()) return;
    if (GameManager* game = GameManager::Instance) storeClosed_ = game->OnStoreClosed.Add([this] { StroeClosed(); });
}

void ReviveDialog2::OnDisable() {
    if (!kept_) storeClosed_ = {};
}

void ReviveDialog2::StroeClosed() {
    MyLog::Info("===> [StroeClosed] Called!");
    // The elapsed time is untouched, so the countdown goes on from where it paused. If the offer
    // has ended meanwhile, closed_ still holds Step back.
    m_Stoped = false;
}

void ReviveDialog2::Start() {
    // A kept copy shown before its start has opened already.
    if (!opened_) Open();
}

void ReviveDialog2::Reopen() { Open(); }

void ReviveDialog2::Open() {
    engine::RectTransform* gemRect = nullptr;
    if (engine::GameObject* gem = m_ObjBtnGem.Get()) gemRect = gem->GetComponent<engine::RectTransform>();
    // The place is read on the first opening only: a later one may find the button already moved
    // to 0, and its authored place would be lost.
    if (!opened_ && gemRect) gemX_ = gemRect->anchoredPosition.x;
    opened_ = true;
    closed_ = false;
    m_Stoped = false;
    m_ElapsedTime = 0;
    // The closed_ flag can't tell offers apart on a kept copy, because reopening clears it. The
    // new number makes an advert's answer from an earlier offer fail its check.
    ++offer_;
    m_LastSecond = static_cast<int>(kTotalTime);
    if (m_lbCountDownTime) m_lbCountDownTime->text = std::to_string(m_LastSecond);
    if (m_ImgFill) m_ImgFill->fillAmount = 1;
    const GameUI* ui = GameUI::Instance;
    const int gems = ui ? ui->m_DataForEveryLevel.usedGemCount : 0;
    const int videos = ui ? ui->m_DataForEveryLevel.usedVideoCount : 0;
    m_Price = PriceAfter(gems);
    const bool offerVideo = videos < kMaxVideoRevives;
    if (engine::GameObject* free = m_ObjBtnFree.Get()) free->SetActive(offerVideo);
    if (gemRect) gemRect->anchoredPosition.x = offerVideo ? gemX_ : 0;
    if (m_lbGemPrice) m_lbGemPrice->text = std::to_string(m_Price);
}

void ReviveDialog2::Update() { Step(engine::Time::DeltaTime()); }

void ReviveDialog2::Step(float dt) {
    if (m_Stoped || closed_) return;
    m_ElapsedTime += dt;
    if (m_ElapsedTime >= kTotalTime) {
        if (SoundController::Instance) SoundController::Instance->PlayCountdownBeep(true);
        if (m_lbCountDownTime) m_lbCountDownTime->text = "0";
        if (m_ImgFill) m_ImgFill->fillAmount = 0;
        m_Stoped = true;
        GotoNextPage();
        return;
    }
    const float left = kTotalTime - m_ElapsedTime;
    // Rounding up shows a second until it has fully gone: with 14.5 left the text stays at 15 and
    // there is no beep, with 13.8 left it changes to 14 and beeps once.
    const int second = static_cast<int>(std::ceil(left));
    if (m_ImgFill) m_ImgFill->fillAmount = left / kTotalTime;
    if (second != m_LastSecond) {
        m_LastSecond = second;
        if (m_lbCountDownTime) m_lbCountDownTime->text = std::to_string(second);
        if (SoundController::Instance) SoundController::Instance->PlayCountdownBeep(false);
    }
}

void ReviveDialog2::Btn_FreeRevive() {
    // The callback holds a Ref instead of this, since the dialog may be destroyed before the
    // advert answers.
    engine::Ref<ReviveDialog2> self(this);
    MyAndroid::PlayVideoAd("endlessRevive", [self, offer = offer_] {
        // An answer after the offer ended (given up or timed out) revives nothing.
        ReviveDialog2* dialog = self.Get();
        if (!dialog || dialog->closed_ || dialog->offer_ != offer) return;
        if (GameUI* ui = GameUI::Instance) ++ui->m_DataForEveryLevel.usedVideoCount;
        dialog->EndlessRevive();
    });
}

void ReviveDialog2::Btn_GemRevive() {
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // A missing profile is handled like too few gems.
    if (!profile || profile->Gems() < m_Price) {
        MyLog::Info("等待实现...");
        if (GameManager* game = GameManager::Instance) game->ToggleStore(true);
        m_Stoped = true;
        return;
    }
    // The check above keeps the balance from going below zero. The amount is the price set by
    // Open; the count raised next affects the price of the following offer.
    profile->SetGems(profile->Gems() - m_Price);
    if (GameUI* ui = GameUI::Instance) ++ui->m_DataForEveryLevel.usedGemCount;
    EndlessRevive();
}

void ReviveDialog2::Btn_GiveUp() { GotoNextPage(); }

void ReviveDialog2::GotoNextPage() {
    // An offer that has already closed must not finish the level as well.
    if (closed_) return;
    MyLog::Info("===> GotoNextPage");
    if (LevelController* level = LevelController::Instance) level->SetGameFinished(GameResult::Victory);
    Close();
}

void ReviveDialog2::EndlessRevive() {
    if (SoundController::Instance) SoundController::Instance->PlayExtraLifeUsedSound();
    if (EndlessNewLife* life = EndlessNewLife::Instance) life->ResetEndlessNewLife();
    if (GameUI* ui = GameUI::Instance) ui->OnEndlessModeExtraLifeActivated();
    Close();
}

void ReviveDialog2::Close() {
    if (closed_) return;
    closed_ = true;
    if (kept_) {
        // Deactivating a kept copy leaves its store subscription in place, because OnDisable drops
        // it only for a copy that isn't kept.
        gameObject().SetActive(false);
        return;
    }
    // The subscribed callback captures this, so it is dropped before the object is destroyed.
    storeClosed_ = {};
    engine::World::Current().Destroy(&gameObject());
}

}  // namespace Common
