/*
 * Keeps the menu's top bar in step with the player's profile: coins, gems, experience, secret keys
 * and name. Profile and game events set a goal amount, and Update then moves the shown amount
 * towards it frame by frame, while a drop in the wallet is shown at once. Shown amount, goal and
 * lerp are the state shared by the event handlers, the refresh methods and Update. Start makes the
 * first subscriptions, OnDisable drops them while a profile exists, and later enables make them
 * again. Update also times the two tooltips and checks the typed name while the rename panel is
 * open.
 */
#include "garage/MenuTopUI.h"

#include <algorithm>
#include <cmath>

#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "garage/PlayerNameRules.h"

namespace {

PlayfabDataManager* Profile() { return PlayfabDataManager::Instance; }
// Without a profile both wallets read as zero, so a caller that must tell "no profile" from "no
// money" has to test Profile() itself, as Update does.
int WalletCoins() { return Profile() ? Profile()->Coins() : 0; }
int WalletGems() { return Profile() ? Profile()->Gems() : 0; }
void Click() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

}  // namespace

// The Fields object is given the strings, not the member identifiers, so renaming a member and
// changing its string are two separate decisions.
void MenuTopUI::Describe(engine::Fields<MenuTopUI>& f) {
    f("experienceSlider", &MenuTopUI::experienceSlider);
    f("CoinText", &MenuTopUI::CoinText);
    f("NoteText", &MenuTopUI::NoteText);
    f("SecretsText", &MenuTopUI::SecretsText);
    f("CheckpointContinuesText", &MenuTopUI::CheckpointContinuesText);
    f("ExperienceLevelText", &MenuTopUI::ExperienceLevelText);
    f("PlayerNameText", &MenuTopUI::PlayerNameText);
    f("XpInfoAnimator", &MenuTopUI::XpInfoAnimator);
    f("KeyInfoAnimator", &MenuTopUI::KeyInfoAnimator);
    f("NameInputField", &MenuTopUI::NameInputField);
    f("ChangeNamePanel", &MenuTopUI::ChangeNamePanel);
    f("ChangeNamePanelTooShortNameErrorMessage", &MenuTopUI::ChangeNamePanelTooShortNameErrorMessage);
    f("NameTooShortMessage", &MenuTopUI::NameTooShortMessage);
    f("NameContainsBannedMarkMessage", &MenuTopUI::NameContainsBannedMarkMessage);
    f("bannedNamesList", &MenuTopUI::bannedNamesList);
    f("TooltipVisibleForSeconds", &MenuTopUI::TooltipVisibleForSeconds);
    f.Method("OnXpButtonPressed", &MenuTopUI::OnXpButtonPressed);
    f.Method("OnHiddenKeyButtonPressed", &MenuTopUI::OnHiddenKeyButtonPressed);
    f.Method("OnMoreCoinsButtonPressed", &MenuTopUI::OnMoreCoinsButtonPressed);
    f.Method("OnMoreNotesButtonPressed", &MenuTopUI::OnMoreNotesButtonPressed);
    f.Method("OnSettingsButtonPressed", &MenuTopUI::OnSettingsButtonPressed);
    f.Method("ToggleChangeNamePanel", &MenuTopUI::ToggleChangeNamePanel);
    f.Method("OnCloseChangeNamePanelButtonPressed", &MenuTopUI::OnCloseChangeNamePanelButtonPressed);
    f.Method("OnChangeNamePanelSetNameButtonPressed", &MenuTopUI::OnChangeNamePanelSetNameButtonPressed);
}

void MenuTopUI::Awake() {
    // Without a list bannedNames stays as it was, and NameError judges names against that.
    if (const BannedNamesSO* list = bannedNamesList.Get()) bannedNames = list->names;
}

void MenuTopUI::Start() {
    started_ = true;
    // Sets shown and goal to the same amount, so the bar opens on the wallet's values with no
    // count running.
    SetMoney();
    const float xp = Profile() ? static_cast<float>(Profile()->XP()) : 0.0f;
    UpdateExperienceSlider(ExperienceHelpers::GetExperienceSliderValue(xp),
                           ExperienceHelpers::GetLevelByExperience(xp));
    SubscribeWalletAndGame();
    // The main-menu listener is made once: after the bar has been inactive, its refresh on becoming active takes
    // its place.
    if (GameManager* game = GameManager::Instance) mainMenuOpened_ = game->OnMainMenuOpened.Add([this] { SetMenu(); });
    SetKeyText();
}

// Refreshes the whole bar each time it becomes active, which covers changes made while its
// listeners were dropped. With either manager missing it does nothing at all, not even the
// subscription.
void MenuTopUI::OnEnable() {
    if (!LocalDataManager::Instance || !GameManager::Instance) return;
    SetMenu();
    // Before Start has run, started_ is false and the subscription is left to Start. Later enables
    // must renew it here, because OnDisable dropped it.
    if (started_) SubscribeWalletAndGame();
    if (ChangeNamePanel) ChangeNamePanel->SetActive(false);
    // Cleared together with hiding the panel, since this flag is what lets UpdateChangeNamePanel
    // run each frame.
    isChangingName = false;
    const GameManager* game = GameManager::Instance;
    if (game->IsGarageOpen && game->IsEndless && !LocalDataManager::Instance->ChangeNameAskedEndless())
        LocalDataManager::Instance->SetChangeNameAskedEndless(true);
}

void MenuTopUI::OnDisable() {
    if (Profile()) {
        coinsChanged_.Reset();
        gemsChanged_.Reset();
        uncountedCoins_.Reset();
        uncountedGems_.Reset();
        // SubscribeWalletAndGame returns early while this is true, so it has to be cleared along
        // with the handles or the next enable would leave the bar deaf to wallet changes.
        isListeningToEvents = false;
    }
    if (GameManager::Instance) mainMenuOpened_.Reset();
}

// Adds all four listeners or none: if the profile or the game manager is missing, the flag stays
// false and a later enable can try again. The flag also makes a repeated call harmless. The
// lambdas capture this, so the handles must not outlive the bar.
void MenuTopUI::SubscribeWalletAndGame() {
    if (isListeningToEvents) return;
    PlayfabDataManager* profile = Profile();
    GameManager* game = GameManager::Instance;
    if (!profile || !game) return;
    coinsChanged_ = profile->OnCoinsValueChanged.Add([this] { TryToCountCoinsOnValueChange(); });
    gemsChanged_ = profile->OnGemsValueChanged.Add([this] { TryToCountGemsOnValueChange(); });
    uncountedCoins_ = game->OnCheckForUncountedCoins.Add([this] { VisuallyCountQueuedCoins(); });
    uncountedGems_ = game->OnCheckForUncountedGems.Add([this] { VisuallyCountQueuedGems(); });
    isListeningToEvents = true;
}

// Brings every part of the bar up to date in one go. Because SetMoney makes shown and goal equal,
// a count in progress ends here on the wallet's amounts, and SetPlayerName replaces whatever
// stands in the name field.
void MenuTopUI::SetMenu() {
    SetMoney();
    SetKeyText();
    if (CheckpointContinuesText) {
        CheckpointContinuesText->text.clear();
    } else {
        MyLog::Error("CHECKPOINT CONTINUE TEXT IS NULL! CANT SET IT");
    }
    const float xp = Profile() ? static_cast<float>(Profile()->XP()) : 0.0f;
    UpdateExperienceSlider(ExperienceHelpers::GetExperienceSliderValue(xp),
                           ExperienceHelpers::GetLevelByExperience(xp));
    SetPlayerName();
}

void MenuTopUI::UpdateExperienceSlider(float sliderValue, int level) {
    currentShownExperienceAmount = sliderValue;
    currentShownExperienceLevel = level;
    if (experienceSlider) experienceSlider->SetValueWithoutNotify(sliderValue);
    if (ExperienceLevelText) ExperienceLevelText->text = std::to_string(level);
}

void MenuTopUI::SetCoinsText() {
    // Writing both values cancels a running count, as CountStep does nothing when they are equal.
    // The stored previously shown amount is not touched here.
    currentShownCoinAmount = goalCoinAmount = WalletCoins();
    if (CoinText) CoinText->text = std::to_string(currentShownCoinAmount);
}

void MenuTopUI::SetGemsText() {
    currentShownGemAmount = goalGemAmount = WalletGems();
    if (NoteText) NoteText->text = std::to_string(currentShownGemAmount);
}

void MenuTopUI::SetMoney() {
    SetCoinsText();
    SetGemsText();
}

// Only prepares the count; CountStep does the moving from Update. The lerp restarts at 0.01, so a
// new change begins slowly even if another count was under way. With 500 shown, a wallet of 800
// counts upwards over the next frames, while a wallet of 300 is written at once by SetCoinsText.
void MenuTopUI::ShowCoinChangeOverTime() {
    coinSoundCounter = 0;
    coinCountLerp = 0.01f;
    goalCoinAmount = WalletCoins();
    if (WalletCoins() < currentShownCoinAmount) SetCoinsText();
}

void MenuTopUI::ShowGemChangeOverTime() {
    gemSoundCounter = 0;
    gemCountLerp = 0.01f;
    goalGemAmount = WalletGems();
    if (WalletGems() < currentShownGemAmount) SetGemsText();
}

void MenuTopUI::VisuallyCountQueuedCoins() {
    const LocalDataManager* store = LocalDataManager::Instance;
    // Compares with the stored amount rather than the one on screen, so the count is started by
    // what the player was last recorded as having seen. Without a store nothing happens.
    if (store && store->PreviouslyShownCoins() != WalletCoins()) ShowCoinChangeOverTime();
}

void MenuTopUI::VisuallyCountQueuedGems() {
    const LocalDataManager* store = LocalDataManager::Instance;
    if (store && store->PreviouslyShownGems() != WalletGems()) ShowGemChangeOverTime();
}

// Spending passes through even in manual mode: with 500 stored, a wallet of 400 is shown straight
// away, while 500 or more returns early. Without a store the manual mode is ignored.
void MenuTopUI::TryToCountCoinsOnValueChange() {
    const GameManager* game = GameManager::Instance;
    const LocalDataManager* store = LocalDataManager::Instance;
    // During a reward ceremony an increase waits until the game manager asks for it.
    if (game && game->CoinRewardRitualTriggeredOnlyManually && store && WalletCoins() >= store->PreviouslyShownCoins())
        return;
    ShowCoinChangeOverTime();
}

void MenuTopUI::TryToCountGemsOnValueChange() {
    const GameManager* game = GameManager::Instance;
    const LocalDataManager* store = LocalDataManager::Instance;
    if (game && game->CoinRewardRitualTriggeredOnlyManually && store && WalletGems() >= store->PreviouslyShownGems())
        return;
    ShowGemChangeOverTime();
}

// Handles decreases only; an unchanged or larger wallet leaves the shown amount and its goal
// alone.
void MenuTopUI::OnCoinsAmountChange() {
    if (WalletCoins() < currentShownCoinAmount) SetCoinsText();
}

void MenuTopUI::OnGemsAmountChange() {
    if (WalletGems() < currentShownGemAmount) SetGemsText();
}

void MenuTopUI::KeyCounts(int& found, int& total) {
    // Found keys are the profile's; the levels name how many there are.
    found = 0;
    if (const PlayfabDataManager* profile = Profile()) {
        for (const auto& [level, keys] : profile->PlayerData.SecretCollectibles) found += static_cast<int>(keys.size());
    }
    total = LevelDataManager::Instance ? LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels() : 0;
    // Clamps so the text can't claim more keys than the levels hold: 7 found against a total of 5
    // gives "5/5". Without level data the total is 0, so the text reads "0/0" whatever the profile
    // has.
    found = std::min(found, total);
}

std::string MenuTopUI::KeyText() {
    int found = 0, total = 0;
    KeyCounts(found, total);
    return std::to_string(found) + "/" + std::to_string(total);
}

void MenuTopUI::SetKeyText() {
    if (SecretsText) SecretsText->text = KeyText();
}

void MenuTopUI::OnSecretCollectibleCollected() { SetKeyText(); }

void MenuTopUI::SetPlayerName() {
    // This also skips the input field below, so the field is filled only when the bar has a name
    // text.
    if (!PlayerNameText) return;
    const std::string name = Profile() ? Profile()->PlayerName() : std::string(PlayfabDataManager::DefaultPlayerName);
    PlayerNameText->text = name;
    if (NameInputField) NameInputField->SetText(name);
}

// Moves shown one frame closer to goal, for coins or gems. Each step covers the fraction lerp of
// the distance still left, and lerp itself grows by the frame time, so the count speeds up. From
// 100 to 200 with lerp at 0.01 and a frame of 0.02 s, lerp becomes 0.03 and shown becomes 103.
// Starting from 0.01, lerp reaches 1 after about a second, which ends the count on the goal at the
// latest.
void MenuTopUI::CountStep(int& shown, int goal, float& lerp, float& soundCounter, bool coins) {
    if (shown == goal) return;
    lerp = std::clamp(lerp + engine::Time::DeltaTime(), 0.0f, 1.0f);
    soundCounter += engine::Time::DeltaTime();
    // Limits the sound to one per tenth of a second or so: at 0.04 s a frame, the third frame
    // brings the counter to 0.12 and plays it. The remainder is dropped when the counter returns
    // to zero.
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
    // Halves go to the even neighbour.
    const double next = static_cast<double>(shown) + (static_cast<double>(goal) - shown) * lerp;
    // Rounding can hold the number still near the end: from 199 to 200 a lerp of 0.4 gives 199.4
    // and stays at 199, until the growing lerp carries it over.
    shown = static_cast<int>(std::nearbyint(next));
    engine::Text* text = (coins ? CoinText : NoteText).Get();
    if (text) text->text = std::to_string(shown);
    // Reached once per count, since the next frame leaves at the equality test above. Recording
    // the goal here is what stops the queued check from counting the same amount again.
    if (shown == goal && LocalDataManager::Instance) {
        if (coins) {
            LocalDataManager::Instance->SetPreviouslyShownCoins(goal);
        } else {
            LocalDataManager::Instance->SetPreviouslyShownGems(goal);
        }
    }
}

void MenuTopUI::Update() {
    CountStep(currentShownCoinAmount, goalCoinAmount, coinCountLerp, coinSoundCounter, true);
    CountStep(currentShownGemAmount, goalGemAmount, gemCountLerp, gemSoundCounter, false);
    AdvanceTooltips();
    // Without this test a missing profile would read as an empty wallet and pull the numbers down
    // to zero.
    if (Profile()) {
        // Catches wallet changes that set no goal. While counting from 100 to 150 a wallet of 150
        // equals the goal and the count goes on; a wallet of 170 matches neither value and is
        // shown at once.
        if (WalletCoins() != goalCoinAmount && WalletCoins() != currentShownCoinAmount) SetCoinsText();
        if (WalletGems() != goalGemAmount && WalletGems() != currentShownGemAmount) SetGemsText();
    }
    UpdateChangeNamePanel();
}

void MenuTopUI::AdvanceTooltips() {
    const float dt = engine::Time::DeltaTime();
    // Adds frame time until the limit is reached, then fires the trigger once, as clearing active
    // stops further calls. With a limit of 2 seconds and frames of 0.5 s, the fourth frame hides
    // the tooltip.
    auto advance = [&](bool& active, float& counter, const engine::Ref<engine::Animator>& animator) {
        if (!active) return;
        counter += dt;
        if (counter < TooltipVisibleForSeconds) return;
        if (animator) animator->SetTrigger("disappear");
        active = false;
    };
    advance(XpTooltipActive, XpTooltipCounter, XpInfoAnimator);
    advance(KeyTooltipActive, KeyTooltipCounter, KeyInfoAnimator);
}

// A second press closes the tooltip early. Clearing the active flag then keeps AdvanceTooltips
// from sending "disappear" a second time when the time would have run out.
void MenuTopUI::OnXpButtonPressed() {
    Click();
    if (!XpTooltipActive) {
        XpTooltipCounter = 0;
        XpTooltipActive = true;
        if (XpInfoAnimator) XpInfoAnimator->SetTrigger("appear");
    } else {
        if (XpInfoAnimator) XpInfoAnimator->SetTrigger("disappear");
        XpTooltipCounter = 0;
        XpTooltipActive = false;
    }
}

void MenuTopUI::OnHiddenKeyButtonPressed() {
    Click();
    if (!KeyTooltipActive) {
        KeyTooltipCounter = 0;
        KeyTooltipActive = true;
        if (KeyInfoAnimator) KeyInfoAnimator->SetTrigger("appear");
    } else {
        if (KeyInfoAnimator) KeyInfoAnimator->SetTrigger("disappear");
        KeyTooltipCounter = 0;
        KeyTooltipActive = false;
    }
}

void MenuTopUI::OpenStoreCanvas() {
    if (GameManager::Instance) GameManager::Instance->ToggleStore(true);
}

void MenuTopUI::OnMoreCoinsButtonPressed() {
    Click();
    OpenStoreCanvas();
}

void MenuTopUI::OnMoreNotesButtonPressed() {
    Click();
    OpenStoreCanvas();
}

void MenuTopUI::OnSettingsButtonPressed() { Click(); }

void MenuTopUI::ToggleChangeNamePanel() {
    const bool open = !(ChangeNamePanel && ChangeNamePanel->ActiveSelf());
    if (ChangeNamePanel) ChangeNamePanel->SetActive(open);
    isChangingName = open;
    // Puts the current name back in the field, so text typed earlier but never confirmed is not
    // kept.
    if (open) SetPlayerName();
    Click();
}

engine::Text* MenuTopUI::ErrorText() const {
    engine::GameObject* error = ChangeNamePanelTooShortNameErrorMessage.Get();
    return error ? error->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Returns the message to display, and an empty string means the name is accepted. Both callers
// rely on that, so NameTooShortMessage must have text, or a short name would pass as accepted. The
// other two messages have fixed text added and can't be empty.
std::string MenuTopUI::NameError(const std::string& name) const {
    switch (PlayerNameRules::Judge(name, bannedNames)) {
        case PlayerNameRules::Verdict::TooShort:
            return NameTooShortMessage;
        case PlayerNameRules::Verdict::HasMark:
            return NameContainsBannedMarkMessage + "have \":!>\" or \",!>\"!";
        case PlayerNameRules::Verdict::Banned:
            return NameContainsBannedMarkMessage + "be \"" + name + "\"!";
        case PlayerNameRules::Verdict::Accepted:
            break;
    }
    return "";
}

void MenuTopUI::UpdateChangeNamePanel() {
    if (!isChangingName || !NameInputField) return;
    engine::InputField& field = *NameInputField;
    // Trims before judging, so the message refers to the text that remains. SetText is called only
    // when the name is too long, leaving normal typing undisturbed.
    if (engine::Utf8::Length(field.text) > PlayerNameRules::kMaxLength) field.SetText(PlayerNameRules::Cut(field.text));
    const std::string error = NameError(field.text);
    engine::GameObject* shown = ChangeNamePanelTooShortNameErrorMessage.Get();
    if (!shown) return;
    if (error.empty()) {
        if (shown->ActiveSelf()) shown->SetActive(false);
        return;
    }
    if (!shown->ActiveSelf()) shown->SetActive(true);
    // Writes the text only when the message differs, since this runs every frame while the panel
    // is open.
    if (engine::Text* text = ErrorText(); text && text->text != error) text->text = error;
}

void MenuTopUI::OnChangeNamePanelSetNameButtonPressed() {
    if (!NameInputField) return;
    // Cuts and judges again instead of relying on the last frame's check, because showing an error
    // does not block this button. A rejected name leaves the panel open with nothing changed.
    const std::string name = PlayerNameRules::Cut(NameInputField->text);
    if (!NameError(name).empty()) return;
    if (PlayerNameText) PlayerNameText->text = name;
    // The name is the profile's, not only the bar's: it is stored and goes with the next snapshot.
    if (PlayfabDataManager* profile = Profile()) profile->SetPlayerName(name);
    if (ChangeNamePanel) ChangeNamePanel->SetActive(false);
    isChangingName = false;
}
