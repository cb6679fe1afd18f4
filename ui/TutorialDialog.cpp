/*
 * Fits a cut-out over a target rectangle, loops a hand on it, and turns a tap on the cut-out into
 * the action of the target. ShowTutorial stores the type and finds the target through the menus,
 * the garage or the caller; Btn_Unmask later switches on that stored type. The upgrade tutorial
 * has two steps in one dialog: the first tap presses the upgrade button and starts a routine that
 * shows the second step. The taps of the other types, and of that second step, close the dialog.
 */
#include "ui/TutorialDialog.h"

#include "core/IMenus.h"
#include "core/MyLog.h"
#include "engine/math/Rect.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/GameUI.h"
#include "ui/IUpgradeTutorial.h"
#include "ui/TutorialUpgradeComp.h"

namespace Common {

void TutorialDialog::Describe(engine::Fields<TutorialDialog>& f) {
    f("m_rtHand", &TutorialDialog::m_rtHand);
    f("m_rtUnmask", &TutorialDialog::m_rtUnmask);
    f("m_ObjDescText", &TutorialDialog::m_ObjDescText);
    f.Method("Btn_Unmask", &TutorialDialog::Btn_Unmask);
    f.Method("Btn_Close", &TutorialDialog::Btn_Close);
}

void TutorialDialog::ShowTutorial(TutorialType type, engine::RectTransform* posRectTransform,
                                  std::function<void()> action) {
    // Hidden for each type first; only the unlock types turn it on again below.
    if (m_ObjDescText) m_ObjDescText->SetActive(false);
    // Stored for each type, but only the Revive branch of Btn_Unmask calls it.
    m_OnClickAction = std::move(action);
    m_TutorialType = type;
    engine::RectTransform* target = nullptr;
    IMenus* menus = IMenus::Instance;
    switch (type) {
        case TutorialType::Unlock_Cup:
        case TutorialType::Unlock_Event:
        case TutorialType::Unlock_Endless:
            if (m_ObjDescText) m_ObjDescText->SetActive(true);
            if (menus) {
                target = type == TutorialType::Unlock_Cup     ? menus->BtnCupTabRectTransform()
                         : type == TutorialType::Unlock_Event ? menus->BtnEventTabRectTransform()
                                                              : menus->BtnEndlessTabRectTransform();
            }
            break;
        case TutorialType::Revive:
            target = posRectTransform;
            break;
        case TutorialType::Upgrade_Begin:
            if (IUpgradeTutorial* garage = IUpgradeTutorial::Instance) target = garage->UpgradeBtnRectTransform();
            break;
        case TutorialType::Upgrade_End:
            if (IUpgradeTutorial* garage = IUpgradeTutorial::Instance) {
                engine::RectTransform* advert = garage->UpgradeBtnRectTransform2();
                if (advert) {
                    // The hand rests 45 above the centre here; for the other types it rests on the
                    // centre itself.
                    UpdateSizeAndPosByOtherRT(*advert, {0, 45, 0});
                    if (auto* comp = advert->gameObject().GetComponent<TutorialUpgradeComp>())
                        comp->MoveToCenterAndHideImage();
                }
            }
            return;
    }
    if (target) UpdateSizeAndPosByOtherRT(*target, {});
}

void TutorialDialog::UpdateSizeAndPosByOtherRT(engine::RectTransform& target, const engine::Vector3& handOffset) {
    engine::RectTransform* unmask = m_rtUnmask.Get();
    // The target is measured in the space of the cut-out's parent, because the anchored position
    // is relative to that parent. Without a parent rectangle nothing moves.
    engine::RectTransform* space = unmask ? unmask->ParentRect() : nullptr;
    if (!space) return;
    const engine::Rect box = target.BoundsIn(*space);
    const engine::Vector2 origin = space->rect().center();
    // Equal anchors make sizeDelta the plain size, and the middle pivot lets the scale below grow
    // the cut-out evenly around the target.
    unmask->anchorMin = unmask->anchorMax = unmask->pivot = {0.5f, 0.5f};
    unmask->sizeDelta = box.size();
    // The anchored position counts from the parent's centre, so that centre is taken off: a box
    // centred at (700, 400) in a parent centred at (500, 300) gives (200, 100).
    unmask->anchoredPosition = box.center() - origin;
    // Leaves a margin around the target: a width of 200 is lit as 230.
    unmask->transform().SetLocalScale({kScale, kScale, 1});
    engine::RectTransform* hand = m_rtHand.Get();
    if (!hand) return;
    hand->anchorMin = hand->anchorMax = {0.5f, 0.5f};
    const engine::Vector2 start = unmask->anchoredPosition + engine::Vector2{handOffset.x, handOffset.y};
    hand->anchoredPosition = start;
    // A loop from an earlier step would go on writing the hand's position against the new one.
    if (m_Seq.IsActive()) {
        MyLog::Info("===> kill 掉!");
        m_Seq.Kill();
    }
    // Both lambdas keep a plain pointer to the hand, so the loop must not outlive it.
    auto get = [hand] { return engine::Vector3{hand->anchoredPosition.x, hand->anchoredPosition.y, 0}; };
    auto set = [hand](const engine::Vector3& p) { hand->anchoredPosition = {p.x, p.y}; };
    const engine::Vector3 rest{start.x, start.y, 0};
    m_Seq = engine::Tweens::NewSequence();
    // One round takes 0.8 seconds: 10 left and 10 up, then back to rest. Ending at the rest point
    // lets the next round start without a jump.
    m_Seq.Append(engine::Tweens::To(get, set, rest + engine::Vector3{-10, 10, 0}, 0.4f))
        .Append(engine::Tweens::To(get, set, rest, 0.4f))
        .SetLoops(-1)
        .SetTarget(hand);
}

void TutorialDialog::OnDestroy() {
    // The hand loop has no end of its own, so it is stopped here.
    if (m_Seq.IsActive()) m_Seq.Kill();
}

void TutorialDialog::Close() { engine::World::Current().Destroy(&gameObject()); }

void TutorialDialog::Btn_Unmask() {
    MyLog::Info("clicked!");
    switch (m_TutorialType) {
        case TutorialType::Revive:
            if (GameUI::Instance) GameUI::Instance->Revive();
            if (m_OnClickAction) m_OnClickAction();
            Close();
            break;
        case TutorialType::Upgrade_Begin:
            if (IUpgradeTutorial* garage = IUpgradeTutorial::Instance) garage->PressUpgradeButton();
            // The dialog stays open for the second step, whose button is looked up only after this
            // wait.
            StartRoutine(ShowUpgradeEndAfter(0.05f));
            break;
        case TutorialType::Unlock_Cup:
        case TutorialType::Unlock_Event:
        case TutorialType::Unlock_Endless:
            if (IMenus* menus = IMenus::Instance) {
                menus->PressSideBarButton(m_TutorialType == TutorialType::Unlock_Cup
                                              ? MainMenuSection::CUP_RACING_SELECTION
                                          : m_TutorialType == TutorialType::Unlock_Event ? MainMenuSection::EVENTS
                                                                                         : MainMenuSection::ENDLESS);
            }
            Close();
            break;
        case TutorialType::Upgrade_End:
            if (IUpgradeTutorial* garage = IUpgradeTutorial::Instance) {
                if (engine::RectTransform* advert = garage->UpgradeBtnRectTransform2()) {
                    // Undoes the change ShowTutorial made to the button for this step, before the
                    // upgrade is granted.
                    if (auto* comp = advert->gameObject().GetComponent<TutorialUpgradeComp>())
                        comp->RestoreTextPositionAndShowImage();
                }
                garage->GrantTutorialUpgrade();
            }
            Close();
            break;
    }
}

engine::Routine TutorialDialog::ShowUpgradeEndAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    ShowTutorial(TutorialType::Upgrade_End, nullptr, nullptr);
}

void TutorialDialog::Btn_Close() { Close(); }

}  // namespace Common
