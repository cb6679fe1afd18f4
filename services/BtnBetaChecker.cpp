/*
 * Drives the beta button: Start shows or hides it once from the NetChecker's beta state, and
 * Btn_Beta replays the notice.
 */
#include "services/BtnBetaChecker.h"

#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/IDialogHost.h"
#include "services/NetChecker.h"

namespace Common {

void BtnBetaChecker::Describe(engine::Fields<BtnBetaChecker>& f) {
    f("m_ObjBtnBeta", &BtnBetaChecker::m_ObjBtnBeta);
    f.Method("Btn_Beta", &BtnBetaChecker::Btn_Beta);
}

void BtnBetaChecker::Start() {
    // Without a NetChecker the button is hidden; a later change of the beta state is not picked up
    // here.
    if (engine::GameObject* button = m_ObjBtnBeta.Get())
        button->SetActive(NetChecker::Instance && NetChecker::Instance->IsBeta());
}

void BtnBetaChecker::Btn_Beta() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    if (IDialogHost::Instance) IDialogHost::Instance->ShowServiceDialog(ServiceDialog::Beta);
}

}  // namespace Common
