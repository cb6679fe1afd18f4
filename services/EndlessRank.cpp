/*
 * Opens and closes the leaderboard panel by switching its own object on and off, with a click
 * sound each time. Start picks the first page from the toggle, so exactly one of the two pages
 * begins visible.
 */
#include "services/EndlessRank.h"

#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

namespace Common {

void EndlessRank::Describe(engine::Fields<EndlessRank>& f) {
    f("m_ObjPageToday", &EndlessRank::m_ObjPageToday);
    f("m_ObjPageHistory", &EndlessRank::m_ObjPageHistory);
    f("m_TogToday", &EndlessRank::m_TogToday);
    f.Method("Btn_Open", &EndlessRank::Btn_Open);
    f.Method("Btn_Close", &EndlessRank::Btn_Close);
}

void EndlessRank::Start() {
    // A missing toggle counts as off, which shows the history page.
    const bool today = m_TogToday && m_TogToday->isOn;
    if (engine::GameObject* page = m_ObjPageToday.Get()) page->SetActive(today);
    if (engine::GameObject* page = m_ObjPageHistory.Get()) page->SetActive(!today);
}

void EndlessRank::Btn_Open() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    gameObject().SetActive(true);
}

void EndlessRank::Btn_Close() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    gameObject().SetActive(false);
}

}  // namespace Common
