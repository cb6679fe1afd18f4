/*
 * Publishes the dialog templates through a static pointer for as long as the registry object
 * lives. Awake sets the pointer and OnDestroy clears it, so it is null outside that span and users
 * have to test it first.
 */
#include "ui/PfRes.h"

#include "engine/scene/Fields.h"

namespace Common {

PfRes* PfRes::Instance = nullptr;

void PfRes::Describe(engine::Fields<PfRes>& f) {
    f("pf_Setting", &PfRes::pf_Setting);
    f("pf_BasicDialog", &PfRes::pf_BasicDialog);
    f("pf_EndlessChallengeUiHandler", &PfRes::pf_EndlessChallengeUiHandler);
    f("pf_PauseDialog", &PfRes::pf_PauseDialog);
    f("pf_FailDialog", &PfRes::pf_FailDialog);
    f("pf_EventFinishDialog", &PfRes::pf_EventFinishDialog);
    f("pf_SecretKeyDialog", &PfRes::pf_SecretKeyDialog);
    f("pf_TutorialDialog", &PfRes::pf_TutorialDialog);
    f("pf_ReviveDialog1", &PfRes::pf_ReviveDialog1);
    f("pf_ReviveDialog2", &PfRes::pf_ReviveDialog2);
    f("pf_LoginRetryDialog", &PfRes::pf_LoginRetryDialog);
    f("pf_CoinAnimDialog", &PfRes::pf_CoinAnimDialog);
    f("pf_GemAnimDialog", &PfRes::pf_GemAnimDialog);
    f("pf_BetaDialog", &PfRes::pf_BetaDialog);
    f("pf_DebugCanvas", &PfRes::pf_DebugCanvas);
}

// No duplicate check: the registry lives once in the first scene.
void PfRes::Awake() { Instance = this; }

// Clears the pointer only if it is still this object's, so a registry that woke later stays
// reachable when an older one goes.
void PfRes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Common
