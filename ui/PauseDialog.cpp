/*
 * Runs the pause menu's buttons. The first enable fixes which buttons show and lays them out, and
 * Start asks for the dialog ad. Most buttons hand their action to GameUI and then destroy the
 * dialog, while revive keeps it open until GameUI calls back. With no GameUI the other buttons
 * still close the dialog.
 */
#include "ui/PauseDialog.h"

#include "core/GameManager.h"
#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/MyAndroid.h"
#include "ui/GameUI.h"
#include "ui/MyBtnLayout.h"

namespace Common {

void PauseDialog::Describe(engine::Fields<PauseDialog>& f) {
    f("m_ObjBtnHome", &PauseDialog::m_ObjBtnHome);
    f("m_ObjBtnGarage", &PauseDialog::m_ObjBtnGarage);
    f("m_ObjBtnReplay", &PauseDialog::m_ObjBtnReplay);
    f("m_ObjBtnRevive", &PauseDialog::m_ObjBtnRevive);
    f("m_ObjBtnContinue", &PauseDialog::m_ObjBtnContinue);
    f("m_BtnLayout", &PauseDialog::m_BtnLayout);
    f.Method("Btn_Continue", &PauseDialog::Btn_Continue);
    f.Method("Btn_Home", &PauseDialog::Btn_Home);
    f.Method("Btn_Garage", &PauseDialog::Btn_Garage);
    f.Method("Btn_Replay", &PauseDialog::Btn_Replay);
    f.Method("Btn_Revive", &PauseDialog::Btn_Revive);
}

void PauseDialog::OnEnable() {
    // Opened during a frame's updates, the dialog is drawn once before its first
    // frame starts it: the buttons are set now, so that frame shows them as they are.
    if (!buttonsSet_) SetUpButtons();
}

void PauseDialog::SetUpButtons() {
    // Set once and never cleared, so enabling the dialog again leaves the buttons as they are.
    buttonsSet_ = true;
    if (m_ObjBtnRevive) m_ObjBtnRevive->SetActive(false);
    // A cup run offers no replay; without a GameManager the level counts as an ordinary one.
    const bool cup = GameManager::Instance && GameManager::Instance->IsCup;
    if (m_ObjBtnReplay) m_ObjBtnReplay->SetActive(!cup);
    // Comes last because the layout skips inactive children: a button hidden afterwards would
    // leave a hole in the column.
    if (m_BtnLayout) m_BtnLayout->LayoutChildren();
}

void PauseDialog::Start() { MyAndroid::ShowSingleDialogAd(); }

void PauseDialog::Close() { engine::World::Current().Destroy(&gameObject()); }

void PauseDialog::Btn_Continue() {
    if (GameUI::Instance) GameUI::Instance->ContinuePressed();
    Close();
}

void PauseDialog::Btn_Home() {
    MyLog::Info("btn home clicked!");
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
    Close();
}

void PauseDialog::Btn_Garage() {
    if (GameUI::Instance) GameUI::Instance->OnGarageButtonClicked();
    Close();
}

void PauseDialog::Btn_Replay() {
    if (GameUI::Instance) GameUI::Instance->RestartPressed();
    Close();
}

void PauseDialog::Btn_Revive() {
    // The callback may run after this dialog is gone, so it holds a Ref and closes only what still
    // exists.
    engine::Ref<PauseDialog> self(this);
    if (GameUI::Instance)
        GameUI::Instance->CheckPointPressed([self] {
            if (PauseDialog* dialog = self.Get()) dialog->Close();
        });
}

}  // namespace Common
