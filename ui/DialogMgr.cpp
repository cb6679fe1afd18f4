/*
 * Opens dialogs as copies of templates placed under this object, the newest drawn last. Service
 * dialogs and the coin and gem flights look their template up in PfRes and then go through
 * ShowDialog, so without that registry they open nothing. A prepared dialog takes two calls
 * instead: PrepareDialog makes and hides the copy, and ShowPrepared raises and activates it.
 */
#include "ui/DialogMgr.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "ui/CoinsAnimDialog.h"
#include "ui/IKeptDialog.h"
#include "ui/PfRes.h"

namespace Common {

DialogMgr* DialogMgr::instance = nullptr;

void DialogMgr::Describe(engine::Fields<DialogMgr>&) {}

void DialogMgr::Awake() {
    instance = this;
    IDialogHost::Instance = this;
}

// Each pointer is cleared only while it still names this host. If another host woke later and took
// over, the end of this one leaves it registered.
void DialogMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (IDialogHost::Instance == this) IDialogHost::Instance = nullptr;
}

engine::GameObject* DialogMgr::ShowServiceDialog(ServiceDialog dialog) {
    const PfRes* res = PfRes::Instance;
    if (!res) return nullptr;
    switch (dialog) {
        case ServiceDialog::LoginRetry:
            return ShowDialog(res->pf_LoginRetryDialog.Get());
        case ServiceDialog::Beta:
            return ShowDialog(res->pf_BetaDialog.Get());
    }
    return nullptr;
}

engine::GameObject* DialogMgr::ShowDialog(const engine::Template* dialogTemplate) {
    if (!dialogTemplate || !dialogTemplate->Root()) return nullptr;
    engine::GameObject* copy = engine::World::Current().Instantiate(*dialogTemplate, &transform());
    copy->transform().SetAsLastSibling();
    return copy;
}

engine::GameObject* DialogMgr::PrepareDialog(const engine::Template* dialogTemplate) {
    engine::GameObject* copy = ShowDialog(dialogTemplate);
    if (!copy) return nullptr;
    if (auto* kept = copy->GetComponent<IKeptDialog>()) kept->KeepForReuse();
    copy->SetActive(false);
    return copy;
}

void DialogMgr::ShowPrepared(engine::GameObject& dialog) {
    // Other dialogs may have opened since the copy was made, so its place on top has to be taken
    // again.
    dialog.transform().SetAsLastSibling();
    dialog.SetActive(true);
    if (auto* kept = dialog.GetComponent<IKeptDialog>()) kept->Reopen();
}

// Moves from the pivot to the middle. With the pivot at (0, 0), a 100 by 40 rectangle at (200,
// 300) gives (250, 320); a pivot of (0.5, 0.5) adds nothing. Layout comes first because the size
// is read from it.
engine::Vector2 DialogMgr::ScreenCentre(engine::RectTransform& rt) {
    rt.EnsureLayout();
    const engine::Vector3 p = rt.transform().Position();
    const engine::Vector2 size = rt.rect().size();
    return {p.x + size.x * (0.5f - rt.pivot.x), p.y + size.y * (0.5f - rt.pivot.y)};
}

void DialogMgr::ShowFlight(const engine::Template* dialogTemplate, const engine::Vector2& from,
                           engine::RectTransform* to) {
    engine::GameObject* copy = ShowDialog(dialogTemplate);
    if (!copy || !to) return;
    if (auto* dialog = copy->GetComponent<CoinsAnimDialog>()) dialog->AnimMoveTo(from, ScreenCentre(*to));
}

void DialogMgr::ShowCoinAnim(const engine::Vector2& fromScreenPos, engine::RectTransform* rtCoin) {
    ShowFlight(PfRes::Instance ? PfRes::Instance->pf_CoinAnimDialog.Get() : nullptr, fromScreenPos, rtCoin);
}

void DialogMgr::ShowGemAnim(const engine::Vector2& fromScreenPos, engine::RectTransform* rtGem) {
    ShowFlight(PfRes::Instance ? PfRes::Instance->pf_GemAnimDialog.Get() : nullptr, fromScreenPos, rtGem);
}

}  // namespace Common
