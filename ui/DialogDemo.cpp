#include "ui/DialogDemo.h"

#include "core/GameManager.h"
#include "core/SceneController.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "ui/BasicDialog.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"
#include "ui/ToastMgr.h"

void DialogDemo::Describe(engine::Fields<DialogDemo>& f) {
    f("title", &DialogDemo::title);
    f("content", &DialogDemo::content);
    f("leftText", &DialogDemo::leftText);
    f("rightText", &DialogDemo::rightText);
    f("toastText", &DialogDemo::toastText);
    f("leftToast", &DialogDemo::leftToast);
    f("rightToast", &DialogDemo::rightToast);
    f("holdAfter", &DialogDemo::holdAfter);
}

void DialogDemo::Start() {
    // No car comes to close the loading screen in this scene: it closes it itself.
    if (SceneController* flow = SceneController::Instance) flow->ToggleLoadingScreen(false);
    Common::DialogMgr* host = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    if (!host || !res) {
        engine::Log::Error("DialogDemo: no dialog host in the scene");
        return;
    }
    engine::GameObject* copy = host->ShowDialog(res->pf_BasicDialog.Get());
    auto* dialog = copy ? copy->GetComponent<Common::BasicDialog>() : nullptr;
    if (!dialog) {
        engine::Log::Error("DialogDemo: the basic dialog template has no BasicDialog");
        return;
    }
    dialog->SetupWindowUI(title, content, leftText, rightText);
    // The buttons outlive nothing of ours: the demo may be gone when one is pressed.
    engine::Ref<DialogDemo> self(this);
    auto tip = [self](std::string text) {
        return [self, text] {
            if (DialogDemo* demo = self.Get()) demo->SetPaused(false);
            if (Common::ToastMgr::instance) Common::ToastMgr::instance->Tip(text);
        };
    };
    dialog->SetupActions(tip(leftToast), tip(rightToast));
    if (Common::ToastMgr::instance) Common::ToastMgr::instance->Tip(toastText);
}

void DialogDemo::Update() {
    if (held_ || holdAfter < 0) return;
    shownFor_ += engine::Time::DeltaTime();
    // A frame lasts at most a third of a second, so with a hold before 0.77 s
    // the toast (shown 1.1 s) is still up when the game stops.
    if (shownFor_ < holdAfter) return;
    held_ = true;
    SetPaused(true);
}

// Leaving the demo while it holds must not leave the game stopped.
void DialogDemo::OnDestroy() { SetPaused(false); }

void DialogDemo::SetPaused(bool paused) {
    if (holding_ == paused) return;
    holding_ = paused;
    const float scale = paused ? 0.0f : 1.0f;
    if (GameManager::Instance)
        GameManager::Instance->SetTimeScale(scale);
    else
        engine::Time::SetTimeScale(scale);
}
