/*
 * Moves one reusable text panel, and a fresh copy per award, through the same motion: grow and
 * rise by 80, hold, vanish. Tip keeps its sequence in m_Tween, with bAniming as the running flag,
 * so that a later call can stop it; an award copy keeps no handle and is destroyed by its own
 * callback. Awake publishes the instance and hides the panel, then Start decides on the start
 * notice, which a routine hides again. The static flags outlive the object, so a later manager
 * does not repeat the notice until ResetStatics.
 */
#include "ui/ToastMgr.h"

#include "engine/math/Ease.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/DonotDestroy.h"

namespace Common {

ToastMgr* ToastMgr::instance = nullptr;
bool ToastMgr::showStartNotice = false;
bool ToastMgr::FirstInited = false;

void ToastMgr::ResetStatics() {
    showStartNotice = false;
    FirstInited = false;
}

namespace {

/// A relative rise of the anchored y, for as long as the rectangle exists.
engine::Tween RiseBy(engine::RectTransform& rt, float dy, float duration) {
    // The lambdas hold a Ref instead of the reference, so a tween that outlives its rectangle
    // reads 0 and writes nothing.
    engine::Ref<engine::RectTransform> ref(&rt);
    // Relative makes dy an offset from the starting y: from -300, a dy of 80 ends at -220, after
    // the small overshoot of OutBack.
    return engine::Tweens::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                              [ref](float y) {
                                  if (ref) ref->anchoredPosition.y = y;
                              },
                              dy, duration)
        .SetRelative()
        .SetEase(engine::Ease::OutBack)
        .SetTarget(&rt);
}

}  // namespace

void ToastMgr::Describe(engine::Fields<ToastMgr>& f) {
    f("pf_CoinOrGemToast", &ToastMgr::pf_CoinOrGemToast);
    f("m_BgTransform", &ToastMgr::m_BgTransform);
    f("m_LbMsg", &ToastMgr::m_LbMsg);
    f("m_ObjJkyxzg", &ToastMgr::m_ObjJkyxzg);
    f("m_SpCoin", &ToastMgr::m_SpCoin);
    f("m_SpGem", &ToastMgr::m_SpGem);
}

void ToastMgr::Awake() {
    instance = this;
    if (m_BgTransform) m_BgTransform->gameObject().SetActive(false);
}

void ToastMgr::OnDestroy() {
    // Another manager may have taken the slot in its own Awake; that one must stay reachable.
    if (instance == this) instance = nullptr;
}

void ToastMgr::Start() {
    if (DonotDestroy::Instance) showStartNotice = DonotDestroy::Instance->m_ShowEightTip;
    engine::GameObject* notice = m_ObjJkyxzg.Get();
    // FirstInited is set only when the notice is due, so a start without the request does not use
    // up its one showing.
    if (!showStartNotice || FirstInited) {
        if (notice) notice->SetActive(false);
        return;
    }
    FirstInited = true;
    if (notice) notice->SetActive(true);
    StartRoutine(HideNoticeLater());
}

engine::Routine ToastMgr::HideNoticeLater() {
    co_await engine::WaitForSeconds{2.0f};
    // Fetched again after the wait, since the notice may have been destroyed during it.
    if (engine::GameObject* notice = m_ObjJkyxzg.Get()) notice->SetActive(false);
}

void ToastMgr::Tip(const std::string& msg) {
    // Stopped first, or the old closing callback would hide the panel in the middle of the new
    // message.
    if (bAniming) m_Tween.Kill(false);
    engine::RectTransform* panel = m_BgTransform.Get();
    if (m_LbMsg) m_LbMsg->text = msg;
    if (!panel) return;
    panel->gameObject().SetActive(true);
    // A toast cut short leaves the panel half grown and half risen, so scale and position go back
    // to their starting values.
    panel->transform().SetLocalScale({0, 0, 1});
    panel->anchoredPosition = {0, -300};
    engine::Ref<engine::RectTransform> ref(panel);
    // Scale and rise share the first 0.5 seconds and the hold adds 0.6, so the callback hides the
    // panel about 1.1 seconds after the call.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(panel->transform(), engine::Vector3::one(), 0.5f).SetEase(engine::Ease::OutBack))
        .Join(RiseBy(*panel, 80, 0.5f))
        .AppendInterval(0.6f)
        .AppendCallback([this, ref] {
            if (ref) ref->gameObject().SetActive(false);
            bAniming = false;
        });
    m_Tween = s;
    bAniming = true;
}

engine::GameObject* ToastMgr::ToastCoinOrGem(AwardType awardType, int count) {
    const engine::Template* t = pf_CoinOrGemToast.Get();
    if (!t || !t->Root()) return nullptr;
    engine::GameObject* copy = engine::World::Current().Instantiate(*t, &transform());
    if (engine::Transform* txt = copy->transform().Find("txt"))
        if (auto* label = txt->gameObject().GetComponent<engine::Text>()) label->text = "+" + std::to_string(count);
    // Award types other than Gem get the coin sprite.
    if (engine::Transform* icon = copy->transform().Find("coinOrGem"))
        if (auto* image = icon->gameObject().GetComponent<engine::Image>())
            image->sprite = awardType == AwardType::Gem ? m_SpGem : m_SpCoin;
    auto* rt = engine::RectTransform::Of(*copy);
    if (!rt) return copy;
    rt->anchoredPosition = {0, -161};
    engine::Ref<engine::GameObject> ref(copy);
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(copy->transform(), engine::Vector3::one(), 0.5f).SetEase(engine::Ease::OutBack))
        .Join(RiseBy(*rt, 80, 0.5f))
        .AppendInterval(0.6f)
        .AppendCallback([ref] {
            if (ref) engine::World::Current().Destroy(ref.Get());
        });
    return copy;
}

}  // namespace Common
