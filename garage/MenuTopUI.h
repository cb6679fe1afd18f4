#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "garage/BannedNamesSO.h"
#include "ui/IExperienceTopBar.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class GameObject;
class InputField;
class Slider;
class Text;
}  // namespace engine

/// The main menu's top bar: the wallet, counted up towards each increase
/// with a ticking sound (a decrease shows at once), the experience level,
/// the keys found, and the player's name with its change-name panel.
class MenuTopUI : public engine::Behaviour, public IExperienceTopBar {
public:
    static void Describe(engine::Fields<MenuTopUI>& f);

    engine::Ref<engine::Slider> experienceSlider;
    engine::Ref<engine::Text> CoinText;
    /// The gem count.
    engine::Ref<engine::Text> NoteText;
    engine::Ref<engine::Text> SecretsText;
    engine::Ref<engine::Text> CheckpointContinuesText;
    engine::Ref<engine::Text> ExperienceLevelText;
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Animator> XpInfoAnimator;
    engine::Ref<engine::Animator> KeyInfoAnimator;
    engine::Ref<engine::InputField> NameInputField;
    engine::Ref<engine::GameObject> ChangeNamePanel;
    /// An object whose first text below it shows the error.
    engine::Ref<engine::GameObject> ChangeNamePanelTooShortNameErrorMessage;
    std::string NameTooShortMessage;
    std::string NameContainsBannedMarkMessage;
    engine::AssetRef<BannedNamesSO> bannedNamesList;

    int currentShownCoinAmount = 0;
    int currentShownGemAmount = 0;
    int goalCoinAmount = 0;
    int goalGemAmount = 0;
    int currentShownExperienceLevel = 1;
    float currentShownExperienceAmount = 0;
    float coinCountLerp = 0;
    float gemCountLerp = 0;
    float coinSoundCounter = 0;
    float gemSoundCounter = 0;
    bool isListeningToEvents = false;
    float XpTooltipCounter = 0;
    float KeyTooltipCounter = 0;
    float TooltipVisibleForSeconds = 4;
    bool XpTooltipActive = false;
    bool KeyTooltipActive = false;
    bool isChangingName = false;
    /// Filled from bannedNamesList when the bar is made.
    std::vector<std::string> bannedNames;

    /// Refreshes everything: wallet snapped, keys, experience, name.
    void SetMenu();
    void UpdateExperienceSlider(float sliderValue, int level) override;
    void SetCoinsText();
    void SetGemsText();
    void SetMoney();
    void ShowCoinChangeOverTime();
    void ShowGemChangeOverTime();
    void VisuallyCountQueuedCoins();
    void VisuallyCountQueuedGems();
    void TryToCountCoinsOnValueChange();
    void TryToCountGemsOnValueChange();
    void OnSecretCollectibleCollected();
    void OnXpButtonPressed();
    void OnHiddenKeyButtonPressed();
    void OnMoreCoinsButtonPressed();
    void OnMoreNotesButtonPressed();
    void OnSettingsButtonPressed();
    void ToggleChangeNamePanel();
    void OnCloseChangeNamePanelButtonPressed() { ToggleChangeNamePanel(); }
    /// An acceptable name is shown and stored in the profile; any other changes nothing.
    void OnChangeNamePanelSetNameButtonPressed();
    // Kept without effect or caller.
    void OnChangeNameButtonPressed() {}
    void VisuallyCountQueuedKeys() {}
    void OnPlayfabDataReceived() { SetPlayerName(); }
    void OnCoinsAmountChange();
    void OnGemsAmountChange();

    /// The keys found (at most all) and all keys of the levels.
    static void KeyCounts(int& found, int& total);
    /// The keys found out of all keys, as "found/total".
    static std::string KeyText();
    /// The error the panel shows for a name; "" when it is acceptable.
    std::string NameError(const std::string& name) const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SubscribeWalletAndGame();
    void SetPlayerName();
    void SetKeyText();
    void OpenStoreCanvas();
    void UpdateChangeNamePanel();
    void AdvanceTooltips();
    void CountStep(int& shown, int goal, float& lerp, float& soundCounter, bool coins);
    engine::Text* ErrorText() const;

    bool started_ = false;
    engine::Subscription coinsChanged_;
    engine::Subscription gemsChanged_;
    engine::Subscription uncountedCoins_;
    engine::Subscription uncountedGems_;
    engine::Subscription mainMenuOpened_;
};
