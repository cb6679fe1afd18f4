/*
 * Starts a requested level or cup through the game's own menu calls and watches until it is
 * running. The static checks judge a request against the data files alone, before a world exists.
 * Update then moves step_ forward once per frame: wait for start-up, make the level or cup
 * button's call, make the play call a frame later, wait for the load. A plain scene name or an
 * already current level skips the play step. A failed step logs its reason and makes Update return
 * false.
 */
#include "app/LevelLauncher.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "app/GameOptions.h"
#include "core/CupDataHandlerSO.h"
#include "core/GameManager.h"
#include "core/IMenus.h"
#include "core/LevelDataBaker.h"
#include "core/LevelDataManager.h"
#include "core/SceneController.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/runtime/Log.h"

namespace app {

bool LevelLauncher::Check(const std::string& level, std::string& error) {
    if (GameOptions::IsLevelNumber(level)) {
        const std::size_t count = LevelDataBaker::GetLevelDataFromJson().size();
        int gon = -1;
        // A number too large for int leaves gon at -1, so it is refused by the range test below
        // instead of wrapping to some valid level. With 40 levels in the table, "39" passes while
        // "40" and "99999999999" fail.
        std::from_chars(level.data(), level.data() + level.size(), gon);
        if (count == 0) {
            error = "no such level: the level table is empty or missing";
            return false;
        }
        if (gon < 0 || static_cast<std::size_t>(gon) >= count) {
            error = "no such level: the level table has levels 0 to " + std::to_string(count - 1);
            return false;
        }
        return true;
    }
    // The error_code overload keeps a file system error from throwing; it simply counts as no such
    // file.
    std::error_code ec;
    const std::filesystem::path file = engine::Resources::Root() / "scenes" / (level + ".json");
    if (!engine::Resources::IsResourcePath(level) || !std::filesystem::is_regular_file(file, ec)) {
        error = "no such level or scene (no file " + file.string() + ")";
        return false;
    }
    return true;
}

bool LevelLauncher::CheckCup(int cupIndex, std::string& error) {
    const std::filesystem::path file = engine::Resources::Root() / "settings" / "CupDataHandler.json";
    const std::optional<nlohmann::json> doc = engine::JsonFile::Load(file, error);
    if (!doc) return false;
    const nlohmann::json* cups = nullptr;
    if (doc->contains("fields") && (*doc)["fields"].is_object() && (*doc)["fields"].contains("CupDatasArray"))
        cups = &(*doc)["fields"]["CupDatasArray"];
    // A missing or non-array list counts as zero cups, so every index is refused and the message
    // says the list is empty.
    const int count = cups && cups->is_array() ? static_cast<int>(cups->size()) : 0;
    if (cupIndex < 0 || cupIndex >= count) {
        error = count == 0 ? "no such cup: the cup list is empty"
                           : "no such cup: the cups are 0 to " + std::to_string(count - 1);
        return false;
    }
    return true;
}

bool LevelLauncher::StartCup() {
    GameManager* game = GameManager::Instance;
    CupDataHandlerSO* cups = game ? game->cupDataHandler.Get() : nullptr;
    const CupDataSO* cup = cups ? cups->GetCupData(cup_) : nullptr;
    if (!cup || cup->levelIDsInCup.empty() || !LevelDataManager::Instance) return Fail("no such cup");
    if (!cups->IsCupOpen(cup_)) return Fail("the cup is not open yet");
    // The emptiness test above is what makes front() valid here. PressPlay later selects this
    // number again.
    gon_ = LevelDataManager::Instance->GetGlobalOrderNumber(cup->levelIDsInCup.front());
    if (IMenus* menus = IMenus::Instance) {
        menus->OnCupRaceButtonClicked(cups, cup_);
    } else {
        game->OnCupRaceButtonClicked(cup_, gon_);
    }
    // The button calls give no result here, so the IsCup flag is the sign that the cup was taken
    // up.
    if (!game->IsCup) return Fail("the cup did not start");
    step_ = Step::PressPlay;
    return true;
}

// Returns false so that callers can end with "return Fail(...)". Done() also becomes true after a
// failure, so only Update's return value tells the two endings apart.
bool LevelLauncher::Fail(const std::string& reason) {
    engine::Log::Error((cup_ >= 0 ? "--cup " + std::to_string(cup_) : "--level " + level_) + ": " + reason);
    step_ = Step::Done;
    return false;
}

bool LevelLauncher::Update() {
    switch (step_) {
        case Step::WaitForStartup: {
            SceneController* flow = SceneController::Instance;
            GameManager* game = GameManager::Instance;
            // A first start may be loading the first level already: let it finish.
            if (!flow || !game || !flow->StartupDone() || (flow->IsLevelLoaded() && !flow->IsReady)) return true;
            // Load failures from before this request must not count against it: with 1 noted here,
            // only a count of 2 or more ends the wait with an error.
            failuresBefore_ = flow->LoadFailures();
            if (cup_ >= 0) return StartCup();
            if (!GameOptions::IsLevelNumber(level_)) {
                flow->LoadScene(level_);
                step_ = Step::WaitForLoad;
                return true;
            }
            int gon = -1;
            std::from_chars(level_.data(), level_.data() + level_.size(), gon);
            if (!LevelDataManager::Instance || !LevelDataManager::Instance->DoesLevelExist(gon))
                return Fail("no such level in the level table");
            const LevelDataManager& levels = *LevelDataManager::Instance;
            // Level scenes are named by their real index written as text, so the order number is
            // converted before the names are compared.
            if (flow->currentlyLoadedSceneName == std::to_string(levels.GetRealIndex(levels.GetIndex(gon)))) {
                step_ = Step::WaitForLoad;  // already loading or playing it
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
            step_ = Step::WaitForLoad;
            return true;
        case Step::WaitForLoad: {
            const SceneController* flow = SceneController::Instance;
            if (!flow) return true;
            if (flow->LoadFailures() > failuresBefore_)
                return Fail("level scene \"" + flow->FailedSceneName() + "\" cannot be loaded: " + flow->LoadError());
            // Update goes on returning true after this; the caller learns of success from Done().
            if (flow->IsLevelRunning()) step_ = Step::Done;
            return true;
        }
        case Step::Done:
            return true;
    }
    return true;
}

}  // namespace app
