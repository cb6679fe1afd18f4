/*
 * Pops the notice's panel up from zero scale when the dialog starts, and destroys the whole dialog
 * object when its button is pressed.
 */
#include "services/BetaDialog.h"

#include "engine/math/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace Common {

void BetaDialog::Describe(engine::Fields<BetaDialog>& f) {
    f("m_tContent", &BetaDialog::m_tContent);
    f.Method("Btn_Close", &BetaDialog::Btn_Close);
}

void BetaDialog::Awake() {
    // Awake runs before Start, so the tween begins at zero and the panel is not left at full size
    // first.
    if (engine::GameObject* c = m_tContent.Get()) c->transform().SetLocalScale(engine::Vector3::zero());
}

void BetaDialog::Start() {
    if (engine::GameObject* c = m_tContent.Get())
        engine::Tweens::Scale(c->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

void BetaDialog::Btn_Close() { engine::World::Current().Destroy(&gameObject()); }

}  // namespace Common
