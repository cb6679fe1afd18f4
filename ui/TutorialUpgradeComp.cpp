/*
 * Moves a button's label and hides its icon for a while, then puts both back from the position
 * kept in m_OldPosition.
 */
#include "ui/TutorialUpgradeComp.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Common {

void TutorialUpgradeComp::Describe(engine::Fields<TutorialUpgradeComp>& f) {
    f("m_rtText", &TutorialUpgradeComp::m_rtText);
    f("m_ObjVideoFlag", &TutorialUpgradeComp::m_ObjVideoFlag);
}

void TutorialUpgradeComp::MoveToCenterAndHideImage() {
    if (engine::RectTransform* text = m_rtText.Get()) {
        // Calls must come in pairs: a second move without a restore would store the shifted x of
        // 107 as the old one.
        m_OldPosition = text->anchoredPosition;
        text->anchoredPosition = {107, m_OldPosition.y};
    }
    if (m_ObjVideoFlag) m_ObjVideoFlag->SetActive(false);
}

void TutorialUpgradeComp::RestoreTextPositionAndShowImage() {
    if (engine::RectTransform* text = m_rtText.Get()) text->anchoredPosition = m_OldPosition;
    if (m_ObjVideoFlag) m_ObjVideoFlag->SetActive(true);
}

}  // namespace Common
