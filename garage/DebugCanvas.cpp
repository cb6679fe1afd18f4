/*
 * Runs the buttons of a single debug panel: they change the profile's gems or coins, open the map
 * up to a fixed level, or close the panel. Describe registers the handlers by name. Awake and
 * OnDestroy keep Instance on one living panel, and the handlers look up the managers they need at
 * each press, doing nothing to the wallet when there is no profile.
 */
#include "garage/DebugCanvas.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/IMenus.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ui/ToastMgr.h"

namespace Common {

DebugCanvas* DebugCanvas::Instance = nullptr;
bool DebugCanvas::Allowed = false;

void DebugCanvas::ResetStatics() {
    Instance = nullptr;
    Allowed = false;
}

void DebugCanvas::Describe(engine::Fields<DebugCanvas>& f) {
    f.Method("Btn_AddGems", &DebugCanvas::Btn_AddGems);
    f.Method("Btn_RemoveGems", &DebugCanvas::Btn_RemoveGems);
    f.Method("Btn_AddCoins", &DebugCanvas::Btn_AddCoins);
    f.Method("Btn_RemoveCoins", &DebugCanvas::Btn_RemoveCoins);
    f.Method("Btn_UnlockLevels", &DebugCanvas::Btn_UnlockLevels);
    f.Method("Btn_Close", &DebugCanvas::Btn_Close);
}

void DebugCanvas::Awake() {
    // A second panel removes its own object and leaves Instance with the first.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void DebugCanvas::OnDestroy() {
    // A duplicate removed by Awake must not clear the pointer to the panel that stays.
    if (Instance == this) Instance = nullptr;
}

void DebugCanvas::Btn_AddGems() {
    if (PlayfabDataManager* p = PlayfabDataManager::Instance) p->SetGems(p->Gems() + 100);
}

void DebugCanvas::Btn_RemoveGems() {
    // The balance stops at zero: 40 gems become 0, not -60.
    if (PlayfabDataManager* p = PlayfabDataManager::Instance) p->SetGems(std::max(0, p->Gems() - 100));
}

void DebugCanvas::Btn_AddCoins() {
    if (PlayfabDataManager* p = PlayfabDataManager::Instance) p->SetCoins(p->Coins() + 1000);
}

void DebugCanvas::Btn_RemoveCoins() {
    if (PlayfabDataManager* p = PlayfabDataManager::Instance) p->SetCoins(std::max(0, p->Coins() - 1000));
}

void DebugCanvas::Btn_UnlockLevels() {
    const GameManager* game = GameManager::Instance;
    // A missing GameManager is treated like being outside the main menu, and the toast asks the
    // player to go there.
    if (!game || !game->IsMainMenuOpen) {
        if (ToastMgr::instance) ToastMgr::instance->Tip("请在主界面操作!");
        return;
    }
    LevelDataManager* levels = LevelDataManager::Instance;
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!levels || !profile) return;
    // A catalogue without that level has nothing to open up to: selecting it would start no level.
    if (!levels->GetLevelData(kShortcutLevelIndex)) {
        MyLog::Warn("No level " + std::to_string(kShortcutLevelIndex) + " in the catalogue: nothing unlocked");
        return;
    }
    const std::string key = std::to_string(kShortcutLevelIndex);
    // The record is written only while the map is open to less than column 130 and the level has
    // none yet, so a result the player really earned keeps its stars and time.
    if (levels->GetLargestUnlockedColumnNumber() < 130 && !profile->PlayerData.LevelData.contains(key)) {
        // Indexing creates the entry, which is then saved locally straight away.
        Level& record = profile->PlayerData.LevelData[key];
        record.stars = 1;
        record.time = 66;
        profile->SavePlayfabdataLocally();
    }
    // This runs even when no record had to be written, so a second press still selects level 169.
    OptionsHelper::SetCurrentGlobalOrderNumber(kShortcutLevelIndex);
    if (IMenus::Instance) IMenus::Instance->SetMenu();
    MyLog::Info("解锁完成....");
}

// Instance is not touched here; OnDestroy clears it.
void DebugCanvas::Btn_Close() { engine::World::Current().Destroy(&gameObject()); }

}  // namespace Common
