/*
 * Declares one static access point and a set of template references. A dialog opens another by
 * taking a template from Instance and passing it to DialogMgr::ShowDialog, as the revive dialog
 * does for its tutorial and fail dialogs.
 */
#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// The registry of dialog templates, set in the scene.
class PfRes : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PfRes>& f);
    // Null before Awake and after OnDestroy; not an owning pointer.
    static PfRes* Instance;

    // Describe pairs each of these references with its field name, so a new template needs an
    // entry there as well.
    engine::AssetRef<engine::Template> pf_Setting;
    engine::AssetRef<engine::Template> pf_BasicDialog;
    engine::AssetRef<engine::Template> pf_EndlessChallengeUiHandler;
    engine::AssetRef<engine::Template> pf_PauseDialog;
    engine::AssetRef<engine::Template> pf_FailDialog;
    engine::AssetRef<engine::Template> pf_EventFinishDialog;
    engine::AssetRef<engine::Template> pf_SecretKeyDialog;
    engine::AssetRef<engine::Template> pf_TutorialDialog;
    engine::AssetRef<engine::Template> pf_ReviveDialog1;
    engine::AssetRef<engine::Template> pf_ReviveDialog2;
    engine::AssetRef<engine::Template> pf_LoginRetryDialog;
    engine::AssetRef<engine::Template> pf_CoinAnimDialog;
    engine::AssetRef<engine::Template> pf_GemAnimDialog;
    engine::AssetRef<engine::Template> pf_BetaDialog;
    engine::AssetRef<engine::Template> pf_DebugCanvas;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Common
