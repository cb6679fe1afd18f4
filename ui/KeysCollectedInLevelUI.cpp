/*
 * Shows or hides the key counter for a level and writes its text from the level record and the
 * player's stored finds.
 */
#include "ui/KeysCollectedInLevelUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void KeysCollectedInLevelUI::Describe(engine::Fields<KeysCollectedInLevelUI>& f) {
    f("keysCollectedUiParent", &KeysCollectedInLevelUI::keysCollectedUiParent);
    f("keyAmountLeftToCollectInLevelText", &KeysCollectedInLevelUI::keyAmountLeftToCollectInLevelText);
}

void KeysCollectedInLevelUI::SetKeysAndVisibility(const LevelData* levelData) {
    const GameManager* game = GameManager::Instance;
    const bool specialMode = game && (game->IsCup || game->IsEndless || game->IsEvent);
    const int inLevel = levelData ? levelData->NumberOfSecretCollectibles : 0;
    // Zero passes this test, so a level without keys, or a null record, still shows "0/0"; a
    // negative count or a cup, endless or event run hides the counter.
    const bool visible = !specialMode && inLevel >= 0;
    if (keysCollectedUiParent) keysCollectedUiParent->SetActive(visible);
    if (!visible || !keyAmountLeftToCollectInLevelText) return;
    int found = 0;
    if (levelData && PlayfabDataManager::Instance) {
        const auto& stored = PlayfabDataManager::Instance->PlayerData.SecretCollectibles;
        // Finds are stored under the level index as decimal text: for index 7 the key is "7", and
        // two entries there with three keys placed give "2/3". No entry leaves the count at 0.
        const auto it = stored.find(std::to_string(levelData->Index));
        if (it != stored.end()) found = static_cast<int>(it->second.size());
    }
    keyAmountLeftToCollectInLevelText->text = std::to_string(found) + "/" + std::to_string(inLevel);
}
