#include "app/LevelLauncher.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/SceneController.h"
#include "engine/runtime/Log.h"

namespace app {

bool LevelLauncher::Update() {
    switch (step_) {
        case Step::WaitForStartup: {
            SceneController* flow = SceneController::Instance;
            GameManager* game = GameManager::Instance;
            // A first start may be loading the first level already: let it finish.
            if (!flow || !game || !flow->StartupDone() || (flow->IsLevelLoaded() && !flow->IsReady)) return true;
            int gon = -1;
            const char* end = level_.data() + level_.size();
            auto [ptr, ec] = std::from_chars(level_.data(), end, gon);
            if (ec != std::errc() || ptr != end) {
                flow->LoadScene(level_);
                step_ = Step::Done;
                return true;
            }
            if (!LevelDataManager::Instance || !LevelDataManager::Instance->DoesLevelExist(gon)) {
                engine::Log::Error("--level " + level_ + ": no such level in the level table");
                return false;
            }
            const LevelDataManager& levels = *LevelDataManager::Instance;
            if (flow->currentlyLoadedSceneName == std::to_string(levels.GetRealIndex(levels.GetIndex(gon)))) {
                step_ = Step::Done;  // already playing it
                return true;
            }
            gon_ = gon;
            game->OnLevelButtonClicked(gon);
            step_ = Step::PressPlay;
            return true;
        }
        case Step::PressPlay:
            if (GameManager* game = GameManager::Instance) {
                game->SelectedGlobalOrderNumber = gon_;
                game->CloseMenuAndGarage();
                game->LoadLevel();
            }
            step_ = Step::Done;
            return true;
        case Step::Done:
            return true;
    }
    return true;
}

}  // namespace app
