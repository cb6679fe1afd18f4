/*
 * Fills in a two-button dialog, pops its panel in and destroys it after either button. The caller
 * supplies labels through SetupWindowUI and callbacks through SetupActions, while the button
 * handlers are registered by name in Describe.
 */
#include "ui/BasicDialog.h"

#include "engine/math/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Common {

void BasicDialog::Describe(engine::Fields<BasicDialog>& f) {
    f("m_tContent", &BasicDialog::m_tContent);
    f("m_lbTitle", &BasicDialog::m_lbTitle);
    f("m_lbContent", &BasicDialog::m_lbContent);
    f("m_lbBtnLeft", &BasicDialog::m_lbBtnLeft);
    f("m_lbBtnRight", &BasicDialog::m_lbBtnRight);
    f.Method("Btn_Left", &BasicDialog::Btn_Left);
    f.Method("Btn_Right", &BasicDialog::Btn_Right);
}

void BasicDialog::Awake() {
    // Start grows the panel from this zero scale; without it there would be nothing to pop in
    // from.
    if (engine::GameObject* c = m_tContent.Get()) c->transform().SetLocalScale(engine::Vector3::zero());
}

void BasicDialog::Start() {
    // OutBack overshoots full size a little before settling at 1, within 0.3 s.
    if (engine::GameObject* c = m_tContent.Get())
        engine::Tweens::Scale(c->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

void BasicDialog::SetupWindowUI(const std::string& title, const std::string& content, const std::string& leftBtnText,
                                const std::string& rightBtnText) {
    if (m_lbTitle) m_lbTitle->text = title;
    if (m_lbContent) m_lbContent->text = content;
    if (m_lbBtnLeft) m_lbBtnLeft->text = leftBtnText;
    if (m_lbBtnRight) m_lbBtnRight->text = rightBtnText;
}

void BasicDialog::SetupActions(std::function<void()> leftBtnAction, std::function<void()> rightBtnAction) {
    // Each call replaces both actions; an empty one leaves a button that just closes the dialog.
    m_LeftBtnAction = std::move(leftBtnAction);
    m_RightBtnAction = std::move(rightBtnAction);
}

void BasicDialog::Btn_Left() {
    // The action runs before Close, so the dialog has not yet been told to go while the callback
    // works.
    if (m_LeftBtnAction) m_LeftBtnAction();
    Close();
}

void BasicDialog::Btn_Right() {
    if (m_RightBtnAction) m_RightBtnAction();
    Close();
}

// Destroys the whole game object, not just this component.
void BasicDialog::Close() { engine::World::Current().Destroy(&gameObject()); }

}  // namespace Common
