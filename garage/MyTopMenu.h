#pragma once

#include "core/ShopPos.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class Fields;
class Button;
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace Common {

/// The compact top bar of the garage: follows the wallet every frame (up
/// and down), shows the experience level with a tip that closes itself, and
/// opens the store at the section a currency asks for.
class MyTopMenu : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MyTopMenu>& f);

    static constexpr float kTipAnimTime = 0.2f;
    static constexpr float kTipAutoCloseSeconds = 4;

    engine::Ref<engine::Text> m_lbCoin;
    engine::Ref<engine::Text> m_lbGem;
    engine::Ref<engine::Text> m_lbKey;
    bool m_BtnInteractiable = true;
    engine::Ref<engine::Button> m_BtnCoin;
    engine::Ref<engine::Button> m_BtnGem;
    engine::Ref<engine::Button> m_BtnKey;
    engine::Ref<engine::Text> m_lbPlayerName;
    engine::Ref<engine::Text> m_lbPlayerLevel;
    engine::Ref<engine::Slider> m_SliderExperience;
    engine::Ref<engine::GameObject> m_ObjMoreGame;
    engine::Ref<engine::RectTransform> m_rtXpTip;

    bool m_TipOpened = false;
    bool m_TipOpening = false;
    engine::RoutineHandle m_AutoCloseTip;
    int m_GoalCoinAmount = 0;
    int m_GoalGemAmout = 0;
    int m_CurrentShowCoinAmount = 0;
    int m_CurrentShowGemAmout = 0;
    float coinCountLerp = 0;
    float gemCountLerp = 0;
    float coinSoundCounter = 0;
    float gemSoundCounter = 0;

    /// Coins open the store at the exchange.
    void Btn_Coin();
    /// Gems open the store at the gem section.
    void Btn_Gem();
    void Btn_Key();
    void Btn_Setting();
    void Btn_MoreGame();
    void Btn_ToggleXPTip();
    /// Opens the store panel at a section; in the main menu as its STORE section.
    void OpenStore(ShopPos shopPos);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Count(int& shown, int goal, float& lerp, float& soundCounter, engine::Text* text, bool coins);
    void SetTipHeight(float height);
    engine::Routine AutoCloseTip();

    engine::Tween tipTween_;
    int shownLevel_ = -1;
    int shownKeys_ = -1;
    int shownKeyTotal_ = -1;
};

}  // namespace Common
