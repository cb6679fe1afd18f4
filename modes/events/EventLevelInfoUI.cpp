/*
 * Fills one card of the events page from an EventLevelInfo and starts its race when pressed.
 * SetLevel writes the texts and pictures and decides clickable, the flag that OnButtonPressed
 * obeys. The ghost's car picture is taken separately and may come later, so Update keeps asking
 * the event manager for it until hasSprite is set. Ranking figures arrive on their own path
 * through UpdateRank and do not depend on SetLevel.
 */
#include "modes/events/EventLevelInfoUI.h"

#include "core/GameData.h"
#include "core/LevelDataManager.h"
#include "core/SoundController.h"
#include "core/Theme.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/MainMenuUI.h"
#include "ui/LevelButtonConnector.h"
#include "ui/LevelThemeIconsHandlerSO.h"

void EventLevelInfoUI::Describe(engine::Fields<EventLevelInfoUI>& f) {
    f("buttonUnlocksAnimation", &EventLevelInfoUI::buttonUnlocksAnimation);
    f("PlayerTimeParent", &EventLevelInfoUI::PlayerTimeParent);
    f("ButtonActiveGO", &EventLevelInfoUI::ButtonActiveGO);
    f("ButtonInactiveGO", &EventLevelInfoUI::ButtonInactiveGO);
    f("enabledIfHasWon", &EventLevelInfoUI::enabledIfHasWon);
    f("enabledIfNotYetWon", &EventLevelInfoUI::enabledIfNotYetWon);
    f("OpponentCarImage", &EventLevelInfoUI::OpponentCarImage);
    f("themeImages", &EventLevelInfoUI::themeImages);
    f("levelThemeIconsHandlerSO", &EventLevelInfoUI::levelThemeIconsHandlerSO);
    f("OpponentFlags", &EventLevelInfoUI::OpponentFlags);
    f("OpponentNames", &EventLevelInfoUI::OpponentNames);
    f("OpponentTime", &EventLevelInfoUI::OpponentTime);
    f("LevelName", &EventLevelInfoUI::LevelName);
    f("Winners", &EventLevelInfoUI::Winners);
    f("Losers", &EventLevelInfoUI::Losers);
    f("PlayerTime", &EventLevelInfoUI::PlayerTime);
    f("PlayerDeltaTime", &EventLevelInfoUI::PlayerDeltaTime);
    f("PlayerDeltaTimeSecondsText", &EventLevelInfoUI::PlayerDeltaTimeSecondsText);
    f("DifficultyText", &EventLevelInfoUI::DifficultyText);
    f("OpponentXpLevelText", &EventLevelInfoUI::OpponentXpLevelText);
    f("redColorSO", &EventLevelInfoUI::redColorSO);
    f("greenColorSO", &EventLevelInfoUI::greenColorSO);
    f("levelButtonConnector", &EventLevelInfoUI::levelButtonConnector);
    f("m_lbRank", &EventLevelInfoUI::m_lbRank);
    f.Method("OnButtonPressed", &EventLevelInfoUI::OnButtonPressed);
    f.Method("StartButtonUnlocksAnimation", &EventLevelInfoUI::StartButtonUnlocksAnimation);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

}  // namespace

void EventLevelInfoUI::SetLevel(const EventManager::EventLevelInfo& data, bool buttonIsActive) {
    levelIndex = data.LevelIndex;
    // ShowCarSprite reads opponentIndex, so it is set before the call below.
    opponentIndex = data.OrderNumber;
    hasSprite = false;
    ShowCarSprite();
    const GameData* game = GameData::Instance;
    for (const auto& flag : OpponentFlags) {
        if (flag) flag->sprite.Set(game ? game->GetFlagSprite(data.OpponentFlag) : nullptr);
    }
    for (const auto& name : OpponentNames) SetText(name, data.OpponentName);
    SetText(OpponentTime, data.OpponentTime);
    // The card knows the catalogue index, while GetLevelData takes the campaign order number. An
    // index missing from the catalogue leaves level null, which closes the card further down.
    const std::optional<int> gon = EventManager::GlobalOrderNumberOf(levelIndex);
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* level = levels && gon ? levels->GetLevelData(*gon) : nullptr;
    // A nameless level goes by its code: a pair of empty quotes names nothing.
    const std::string quoted = LevelDataManager::QuotedName(level);
    SetText(LevelName, !quoted.empty() ? quoted : level ? level->LevelCode : std::string());
    SetText(PlayerTime, data.PlayerTime);
    // "-" is the event manager's mark for no time to show, so the whole time block is hidden with
    // it.
    SetActive(PlayerTimeParent, data.PlayerTime != "-");
    SetText(PlayerDeltaTime, data.PlayerDeltaTimeOrNull);
    // Without the colour asset both texts keep the colour they had.
    const ColorSO* colour = data.HasWon ? greenColorSO.Get() : redColorSO.Get();
    if (colour) {
        if (PlayerDeltaTime) PlayerDeltaTime->color = colour->color;
        if (PlayerDeltaTimeSecondsText) PlayerDeltaTimeSecondsText->color = colour->color;
    }
    static const char* const kDifficulty[] = {"新手玩家", "资深玩家", "大神玩家"};
    // The card's place in the day's set is its difficulty: 0, 1 and 2 pick the three labels,
    // anything else leaves the text empty.
    SetText(DifficultyText, data.OrderNumber >= 0 && data.OrderNumber < 3 ? kDifficulty[data.OrderNumber] : "");
    if (const LevelThemeIconsHandlerSO* icons = levelThemeIconsHandlerSO.Get(); icons && level) {
        for (const auto& image : themeImages) {
            if (image) image->sprite.Set(icons->GetLargeLevelSpriteByTheme(static_cast<Theme>(level->Theme)));
        }
    }
    for (const auto& o : enabledIfHasWon) SetActive(o, data.HasWon);
    for (const auto& o : enabledIfNotYetWon) SetActive(o, !data.HasWon);
    // A card without its ghost or its level never races: it stays closed.
    clickable = buttonIsActive && level && !data.OpponentName.empty();
    SetActive(ButtonActiveGO, clickable);
    SetActive(ButtonInactiveGO, !clickable);
    // From here on Update may retry the picture; before this there was no card to look one up for.
    dataSet = true;
}

void EventLevelInfoUI::ShowCarSprite() {
    const EventManager* events = EventManager::Instance;
    // A negative index becomes a huge unsigned number, so the one comparison with size() rejects
    // it too.
    const std::size_t k = static_cast<std::size_t>(opponentIndex);
    std::shared_ptr<engine::Sprite> picture;
    if (events && k < events->OpponentCarSprites.size()) picture = events->OpponentCarSprites[k];
    if (OpponentCarImage) {
        // Set gets a copy, because picture is tested again below.
        OpponentCarImage->sprite.Set(picture);
        OpponentCarImage->SetEnabled(picture != nullptr);
    }
    hasSprite = picture != nullptr;
}

void EventLevelInfoUI::Update() {
    // The pictures are taken one after another, so a card can be filled before its own is ready.
    if (dataSet && !hasSprite) ShowCarSprite();
}

void EventLevelInfoUI::SetLevelConnector(bool isOpen, bool isHidden) {
    if (LevelButtonConnector* connector = levelButtonConnector.Get()) {
        connector->SetPathIsOpen(isOpen);
        connector->gameObject().SetActive(!isHidden);
    }
}

void EventLevelInfoUI::UpdateRank(const Common::EventRankItem& item) {
    SetText(Winners, std::to_string(item.winCount));
    SetText(Losers, std::to_string(item.lostCount));
    // Rank 3 reads "第3名"; 0 or less means the player is not on the board.
    SetText(m_lbRank, item.rank > 0 ? "第" + std::to_string(item.rank) + "名" : "未上榜");
}

void EventLevelInfoUI::OnButtonPressed() {
    // The inactive look is only display; this test is what stops a closed card from racing.
    if (!clickable) return;
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    if (MainMenuUI::Instance) MainMenuUI::Instance->OpenGarageLoadingScreen();
    if (EventManager::Instance) EventManager::Instance->OnEventLevelButtonPressed(levelIndex, true);
}

void EventLevelInfoUI::StartButtonUnlocksAnimation() {
    // Counts the request even when no animation is attached.
    ++unlockAnimationsPlayed;
    if (engine::LegacyAnimation* animation = buttonUnlocksAnimation.Get()) animation->Play();
}
