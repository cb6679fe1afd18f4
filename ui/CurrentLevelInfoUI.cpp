/*
 * Fills the level information panel from the selected level, the stored progress and the running
 * level, and passes the two sound toggles on to the sound controller. Fill does the whole text
 * part and runs both on Start and on each enabling, so reopening the panel picks up changed stars
 * and keys. It picks wording by mode, testing cup before endless and both before the level's own
 * kind.
 */
#include "ui/CurrentLevelInfoUI.h"

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/LevelController.h"
#include "ui/GameUI.h"

void CurrentLevelInfoUI::Describe(engine::Fields<CurrentLevelInfoUI>& f) {
    f("levelNumberText", &CurrentLevelInfoUI::levelNumberText);
    f("levelNameText", &CurrentLevelInfoUI::levelNameText);
    f("levelObjectiveTexts", &CurrentLevelInfoUI::levelObjectiveTexts);
    f("levelObjectiveFinishedGOs", &CurrentLevelInfoUI::levelObjectiveFinishedGOs);
    f("levelObjectiveNotFinishedGOs", &CurrentLevelInfoUI::levelObjectiveNotFinishedGOs);
    f("keysFoundText", &CurrentLevelInfoUI::keysFoundText);
    f("keysFoundParent", &CurrentLevelInfoUI::keysFoundParent);
    f("additionalTextParent", &CurrentLevelInfoUI::additionalTextParent);
    f("m_MusicToggle", &CurrentLevelInfoUI::m_MusicToggle);
    f("m_SoundToggle", &CurrentLevelInfoUI::m_SoundToggle);
    f("endlessGameModeLevelNumber", &CurrentLevelInfoUI::endlessGameModeLevelNumber);
    f("endlessGameModeName", &CurrentLevelInfoUI::endlessGameModeName);
    f.Method("Btn_Music", &CurrentLevelInfoUI::Btn_Music);
    f.Method("Btn_Sound", &CurrentLevelInfoUI::Btn_Sound);
}

void CurrentLevelInfoUI::Start() { Fill(); }

void CurrentLevelInfoUI::OnEnable() {
    Fill();
    // A toggle that is on means audible, hence the negated mute flag. Setting it without notifying
    // keeps this refresh from acting like a press by the player.
    if (engine::Toggle* music = m_MusicToggle.Get())
        music->SetIsOnWithoutNotify(!SoundController::GetMusicIsMutedFromOptions());
    if (engine::Toggle* sound = m_SoundToggle.Get())
        sound->SetIsOnWithoutNotify(!SoundController::GetSoundFxIsMutedFromOptions());
}

namespace {

void Set(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Does nothing when the object is already in the wanted state, so repeated fills cause no
    // needless activation changes.
    if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void CurrentLevelInfoUI::Fill() {
    // Without the local data manager the panel keeps the texts it had.
    if (!LocalDataManager::Instance) return;
    const GameManager* game = GameManager::Instance;
    const LevelDataManager* levels = LevelDataManager::Instance;
    // Falls back to number 0 without a game manager; the level looked up may be null, and the code
    // below tests for that.
    const int gon = game ? game->SelectedGlobalOrderNumber : 0;
    const LevelData* level = levels ? levels->GetLevelData(gon) : nullptr;
    const bool cup = game && game->IsCup;
    const bool endless = game && game->IsEndless;
    const std::string name = level && level->NameOrNull ? *level->NameOrNull : "";
    if (cup) {
        // The cup index counts from zero, so the first level is shown as 1.
        Set(levelNumberText, std::to_string(game->CurrentCupLevelIndex + 1));
        Set(levelNameText, name);
    } else if (endless) {
        Set(levelNumberText, endlessGameModeLevelNumber);
        Set(levelNameText, endlessGameModeName);
    } else {
        Set(levelNumberText, levels ? levels->GetLevelCode(gon) : "");
        Set(levelNameText, name);
    }

    const int stars = levels ? levels->GetStarsFromLevel(gon) : 0;
    // With 2 stars, entries 0 and 1 show their finished mark and entry 2 its unfinished one. The
    // unfinished list may be shorter than the finished list, so it has its own bounds check.
    for (std::size_t i = 0; i < levelObjectiveFinishedGOs.size(); ++i) {
        Show(levelObjectiveFinishedGOs[i], static_cast<int>(i) < stars);
        if (i < levelObjectiveNotFinishedGOs.size())
            Show(levelObjectiveNotFinishedGOs[i], static_cast<int>(i) >= stars);
    }

    const LevelController* run = LevelController::Instance;
    // The coin total comes from the running level, so it reads 0 when no level controller exists.
    const std::string coins = std::to_string(run ? run->totalCoinsInLevel : 0);
    // Lines that a mode does not set stay empty. A cup fills just two, and the third text is then
    // cleared instead of keeping the wording of an earlier level.
    std::string lines[3];
    if (cup) {
        lines[0] = "- 在对手之前到达终点即可获得积分.";
        lines[1] = "- 积分最高者将赢得比赛.";
    } else if (endless) {
        lines[0] = "- 尽可能跑的远!";
        lines[1] = "- 完成挑战可以获取额外积分!";
        lines[2] = "- 你可以获得多少积分?";
    } else if (level && level->IsRacingLevel) {
        lines[0] = "- 前3名完成";
        lines[1] = "- 前2名完成";
        lines[2] = "- 第1名完成";
    } else if (level && level->IsTrainRacing) {
        lines[0] = "- 抵达终点";
        lines[1] = "- 火车竞速";
        lines[2] = "- 收集 " + coins + " 金币";
    } else {
        lines[0] = "- 抵达终点";
        lines[1] = "- 耗时少于 " + GameUI::FormatTime(run ? run->targetTimeInLevel : 0.0f);
        lines[2] = "- 收集 " + coins + " 金币";
    }
    // Bounded by the three lines as well as by the list, whose length is set outside this code.
    for (std::size_t i = 0; i < levelObjectiveTexts.size() && i < 3; ++i) Set(levelObjectiveTexts[i], lines[i]);

    Show(additionalTextParent, !endless && !cup);
    const int keysInLevel = levels ? levels->GetNumberOfSecretCollectibles(gon) : 0;
    int found = 0;
    // Found keys are stored under the level's Index as text, not under the global order number
    // used for the other lookups. A level with no entry counts as 0 found.
    if (level && PlayfabDataManager::Instance) {
        const auto& stored = PlayfabDataManager::Instance->PlayerData.SecretCollectibles;
        if (const auto it = stored.find(std::to_string(level->Index)); it != stored.end())
            found = static_cast<int>(it->second.size());
    }
    Set(keysFoundText, std::to_string(found) + "/" + std::to_string(keysInLevel));
    // Levels without any keys hide the whole counter rather than show 0/0.
    Show(keysFoundParent, keysInLevel > 0);
}

void CurrentLevelInfoUI::Btn_Music() {
    if (SoundController* sound = SoundController::Instance) {
        // The toggle's current state is the wish: on unmutes, off mutes. A missing toggle leaves
        // the muting as it is, but the click still sounds.
        if (const engine::Toggle* toggle = m_MusicToggle.Get()) sound->MuteMusic(!toggle->IsOn());
        sound->PlayGeneralButtonClickSound();
    }
}

void CurrentLevelInfoUI::Btn_Sound() {
    if (SoundController* sound = SoundController::Instance) {
        if (const engine::Toggle* toggle = m_SoundToggle.Get()) sound->MuteSoundFx(!toggle->IsOn());
        sound->PlayGeneralButtonClickSound();
    }
}
