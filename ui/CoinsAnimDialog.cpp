/*
 * Sends the dialog's child icons from one screen point to another and then destroys the dialog.
 * AnimMoveTo starts a staggered tween for each child and one DestroyAfter routine, timed from the
 * child count to end after the last flight.
 */
#include "ui/CoinsAnimDialog.h"

#include "engine/math/Ease.h"
#include "engine/math/Random.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Common {

void CoinsAnimDialog::Describe(engine::Fields<CoinsAnimDialog>&) {}

void CoinsAnimDialog::AnimMoveTo(const engine::Vector2& fromScreenPos, const engine::Vector2& screenPos) {
    auto* self = engine::RectTransform::Of(gameObject());
    if (!self) return;
    engine::Vector2 from, to;
    // Both points are converted into this rectangle's local space, the space in which the icons'
    // anchored positions are then set.
    engine::RectTransform::ScreenPointToLocalPointInRectangle(*self, fromScreenPos, from);
    engine::RectTransform::ScreenPointToLocalPointInRectangle(*self, screenPos, to);
    const int count = transform().ChildCount();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& icon = transform().GetChild(i)->gameObject();
        auto* rt = engine::RectTransform::Of(icon);
        if (!rt) continue;
        const float dx = engine::Random::Range(-kAreaRadius, kAreaRadius);
        const float dy = engine::Random::Range(-kAreaRadius, kAreaRadius);
        rt->anchoredPosition = from + engine::Vector2{dx, dy};
        icon.SetActive(true);
        // The tween callbacks run on later frames, so they hold refs and test them before touching
        // the icon.
        engine::Ref<engine::RectTransform> ref(rt);
        engine::Ref<engine::GameObject> iconRef(&icon);
        auto move =
            engine::Tweens::To([ref] { return ref ? engine::Vector3(ref->anchoredPosition) : engine::Vector3{}; },
                               [ref](const engine::Vector3& v) {
                                   if (ref) ref->anchoredPosition = {v.x, v.y};
                               },
                               engine::Vector3(to), 0.6f)
                .SetEase(engine::Ease::OutCirc)
                .SetTarget(rt);
        // Each icon waits 0.04 s longer than the one before: icon 0 leaves at once, icon 5 after
        // 0.2 s. It is hidden on landing while the others still fly.
        engine::Tweens::NewSequence()
            .AppendInterval(static_cast<float>(i) * 0.04f)
            .Append(move)
            .AppendCallback([iconRef] {
                if (iconRef) iconRef->SetActive(false);
            });
    }
    // With 10 icons the last lands at 0.36 + 0.6 = 0.96 s and the dialog goes at 1.04 s. The extra
    // 0.08 s lets the final callbacks run first; change it together with the delay and flight time
    // above.
    StartRoutine(DestroyAfter(static_cast<float>(count + 1) * 0.04f + 0.6f));
}

engine::Routine CoinsAnimDialog::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    engine::World::Current().Destroy(&gameObject());
}

}  // namespace Common
