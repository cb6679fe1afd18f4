/*
 * Copies the player's profile onto the bar and eases the coin and gem numbers towards their
 * balances. Start shows the present values at once; Update then polls the profile, passes both
 * balances to Count and refreshes level, slider and keys. The currency buttons go through
 * OpenStore, which brings up the store panel and moves it to a section. For the experience tip,
 * m_TipOpening marks a running scale tween and m_TipOpened the settled state; OnDisable returns
 * both to closed.
 */
#include "garage/MyTopMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/MenuTopUI.h"
#include "garage/MyMainMenuHandle.h"
#include "services/MyAndroid.h"
#include "ui/DialogMgr.h"
#include "ui/PfRes.h"

namespace Common {

namespace {

void Click() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

// Takes a pointer to a PfRes member, so a caller names the dialog's template without needing the
// PfRes instance itself. Nothing opens while either singleton is missing.
void Open(engine::AssetRef<engine::Template> PfRes::*field) {
    DialogMgr* dialogs = DialogMgr::instance;
    PfRes* res = PfRes::Instance;
    if (dialogs && res) dialogs->ShowDialog((res->*field).Get());
}

}  // namespace

void MyTopMenu::Describe(engine::Fields<MyTopMenu>& f) {
    f("m_lbCoin", &MyTopMenu::m_lbCoin);
    f("m_lbGem", &MyTopMenu::m_lbGem);
    f("m_lbKey", &MyTopMenu::m_lbKey);
    f("m_BtnInteractiable", &MyTopMenu::m_BtnInteractiable);
    f("m_BtnCoin", &MyTopMenu::m_BtnCoin);
    f("m_BtnGem", &MyTopMenu::m_BtnGem);
    f("m_BtnKey", &MyTopMenu::m_BtnKey);
    f("m_lbPlayerName", &MyTopMenu::m_lbPlayerName);
    f("m_lbPlayerLevel", &MyTopMenu::m_lbPlayerLevel);
    f("m_SliderExperience", &MyTopMenu::m_SliderExperience);
    f("m_ObjMoreGame", &MyTopMenu::m_ObjMoreGame);
    f("m_rtXpTip", &MyTopMenu::m_rtXpTip);
    f.Method("Btn_Coin", &MyTopMenu::Btn_Coin);
    f.Method("Btn_Gem", &MyTopMenu::Btn_Gem);
    f.Method("Btn_Key", &MyTopMenu::Btn_Key);
    f.Method("Btn_Setting", &MyTopMenu::Btn_Setting);
    f.Method("Btn_MoreGame", &MyTopMenu::Btn_MoreGame);
    f.Method("Btn_ToggleXPTip", &MyTopMenu::Btn_ToggleXPTip);
}

void MyTopMenu::Start() {
    for (const engine::Ref<engine::Button>* button : {&m_BtnCoin, &m_BtnGem, &m_BtnKey}) {
        if (*button) (*button)->interactable = m_BtnInteractiable;
    }
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // Goal and shown amount start equal, so entering the garage does not count up from zero or
    // tick.
    m_GoalCoinAmount = m_CurrentShowCoinAmount = profile ? profile->Coins() : 0;
    m_GoalGemAmout = m_CurrentShowGemAmout = profile ? profile->Gems() : 0;
    if (m_lbCoin) m_lbCoin->text = std::to_string(m_CurrentShowCoinAmount);
    if (m_lbGem) m_lbGem->text = std::to_string(m_CurrentShowGemAmout);
    if (m_lbKey) m_lbKey->text = MenuTopUI::KeyText();
    if (m_lbPlayerName && profile) m_lbPlayerName->text = profile->PlayerName();
    const float xp = profile ? static_cast<float>(profile->XP()) : 0.0f;
    if (m_lbPlayerLevel) m_lbPlayerLevel->text = std::to_string(ExperienceHelpers::GetLevelByExperience(xp));
    if (m_SliderExperience) m_SliderExperience->SetValueWithoutNotify(ExperienceHelpers::GetExperienceSliderValue(xp));
    SetTipHeight(0);
    if (m_ObjMoreGame) m_ObjMoreGame->SetActive(false);
}

// Clears the flags as well as the tween and timer: a bar disabled in mid-animation would otherwise
// come back with m_TipOpening set, and Btn_ToggleXPTip would ignore presses.
void MyTopMenu::OnDisable() {
    if (tipTween_.IsActive()) tipTween_.Kill();
    StopRoutine(m_AutoCloseTip);
    m_TipOpening = false;
    m_TipOpened = false;
    SetTipHeight(0);
}

// Moves one shown amount a step towards its goal, up or down. The caller passes the fields of one
// currency by reference, so coins and gems keep separate progress and sound timers.
void MyTopMenu::Count(int& shown, int goal, float& lerp, float& soundCounter, engine::Text* text, bool coins) {
    if (shown == goal) return;
    // The parameter is never reset: once it has reached 1, every later change shows within one frame.
    lerp = std::min(1.0f, lerp + engine::Time::DeltaTime());
    // Limits the ticking to one sound per 0.1 s or so of counting. With frames of 0.03 s the
    // counter passes the limit on the fourth, at 0.12, and starts again from zero.
    soundCounter += engine::Time::DeltaTime();
    if (soundCounter > 0.1f) {
        if (SoundController* sound = SoundController::Instance) {
            if (coins) {
                sound->PlayCoinSound();
            } else {
                sound->PlayGemRecievedSound();
            }
        }
        soundCounter = 0;
    }
    // Covers the fraction lerp of the remaining gap, not of the original one. From 100 to 200, a
    // lerp of 0.1 gives 110, then 0.2 gives 110 + 90 * 0.2 = 128. At 1 the result is the goal
    // itself, which ends the count. The gap is taken in double so that large balances neither
    // overflow an int nor lose digits as a float.
    shown = static_cast<int>(std::nearbyint(shown + (static_cast<double>(goal) - shown) * lerp));
    if (text) text->text = std::to_string(shown);
}

void MyTopMenu::Update() {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return;
    m_GoalCoinAmount = profile->Coins();
    m_GoalGemAmout = profile->Gems();
    Count(m_CurrentShowCoinAmount, m_GoalCoinAmount, coinCountLerp, coinSoundCounter, m_lbCoin.Get(), true);
    Count(m_CurrentShowGemAmout, m_GoalGemAmout, gemCountLerp, gemSoundCounter, m_lbGem.Get(), false);
    const float xp = static_cast<float>(profile->XP());
    // Texts are written only when their numbers change: the bar runs every frame of the garage.
    const int level = ExperienceHelpers::GetLevelByExperience(xp);
    // shownLevel_ starts at -1, as do the key counts below, so the first Update writes these texts
    // once.
    if (m_lbPlayerLevel && level != shownLevel_) m_lbPlayerLevel->text = std::to_string(level);
    shownLevel_ = level;
    if (m_SliderExperience) m_SliderExperience->SetValueWithoutNotify(ExperienceHelpers::GetExperienceSliderValue(xp));
    int found = 0, total = 0;
    MenuTopUI::KeyCounts(found, total);
    if (m_lbKey && (found != shownKeys_ || total != shownKeyTotal_)) m_lbKey->text = MenuTopUI::KeyText();
    shownKeys_ = found;
    shownKeyTotal_ = total;
}

// Needs a GameManager; without one neither the section nor the panel changes.
void MyTopMenu::OpenStore(ShopPos shopPos) {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    // The section switch belongs to the main menu. Over the garage it is skipped, and the hub's
    // current section stays as it was.
    if (game->IsMainMenuOpen) {
        if (MyMainMenuHandle* hub = MyMainMenuHandle::Instance) hub->SwitchToSection(MainMenuSection::STORE);
    }
    game->ToggleStore(true);
    // Over the garage too the panel opens where the currency asks, not where it was last left.
    if (IStorePanel* shop = game->Shop()) shop->MoveTo(shopPos);
}

void MyTopMenu::Btn_Coin() {
    Click();
    OpenStore(ShopPos::Exchange);
}

void MyTopMenu::Btn_Gem() {
    Click();
    OpenStore(ShopPos::Gem);
}

void MyTopMenu::Btn_Key() {
    Click();
    Open(&PfRes::pf_SecretKeyDialog);
}

void MyTopMenu::Btn_Setting() {
    Click();
    Open(&PfRes::pf_Setting);
}

void MyTopMenu::Btn_MoreGame() {
    Click();
    MyAndroid::MoreGame();
}

// Scales only the y axis and keeps x and z, so 0 folds the tip flat without deactivating its
// object.
void MyTopMenu::SetTipHeight(float height) {
    if (!m_rtXpTip) return;
    engine::Transform& t = m_rtXpTip->transform();
    const engine::Vector3 s = t.LocalScale();
    t.SetLocalScale({s.x, height, s.z});
}

void MyTopMenu::Btn_ToggleXPTip() {
    // A press during the animation is dropped, not queued.
    if (m_TipOpening || !m_rtXpTip) return;
    // A pending timer must go first: AutoCloseTip toggles, so after a close by hand it would open
    // the tip again.
    StopRoutine(m_AutoCloseTip);
    m_TipOpening = true;
    const bool opening = !m_TipOpened;
    // The tween's callbacks hold this raw pointer and this, which is why OnDisable kills a running
    // tween.
    engine::Transform* t = &m_rtXpTip->transform();
    tipTween_ = engine::Tweens::To([t] { return t->LocalScale().y; },
                                   [t](float y) {
                                       const engine::Vector3 s = t->LocalScale();
                                       t->SetLocalScale({s.x, y, s.z});
                                   },
                                   opening ? 1.0f : 0.0f, kTipAnimTime)
                    .SetTarget(t)
                    .OnComplete([this, opening] {
                        // The state settles only when the tween ends. For a closed tip, opening is
                        // true: the height runs to 1 in 0.2 s, m_TipOpened becomes true, and the 4
                        // s timer starts from there.
                        m_TipOpening = false;
                        m_TipOpened = opening;
                        if (opening) m_AutoCloseTip = StartRoutine(AutoCloseTip());
                    });
}

// Relies on being started with the tip fully open, since the toggle then means close.
engine::Routine MyTopMenu::AutoCloseTip() {
    co_await engine::WaitForSeconds{kTipAutoCloseSeconds};
    Btn_ToggleXPTip();
}

}  // namespace Common
