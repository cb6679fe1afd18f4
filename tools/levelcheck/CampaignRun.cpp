/*
 * Plays levels one after another inside a single running game, by stepping a small state machine
 * once per rendered frame. While a level loads or runs, the level's script sets the pedals;
 * between levels, named buttons are clicked through the UI automation. The locals of Run carry the
 * state from frame to frame: the phase, the level being played, the time of the last progress and
 * the start of the script's clock. Each wait is bounded in game time, and running out of patience
 * ends the run with a failure text. Goes finished before a failure stay in the result.
 */
#include "tools/levelcheck/CampaignRun.h"

#include <filesystem>

#include "app/GameOptions.h"
#include "app/GameRunner.h"
#include "app/GameSession.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/LevelDataBaker.h"
#include "core/SceneController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAutomation.h"
#include "garage/MainMenuUI.h"
#include "level/LevelController.h"
#include "tools/levelcheck/ScriptBook.h"
#include "ui/TutorialDialog.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

// A win goes Loading, Racing, Leaving, Choosing and back to Loading for the next level. A loss
// goes from Racing to Retrying, then to Loading for a replay or straight back to Racing for a
// revive. Done ends the loop, after the last level or after a failure.
enum class Phase { Loading, Racing, Retrying, Leaving, Choosing, Done };

/// Long enough for any screen of the menus to come up, or a level to load.
constexpr double kPatienceSeconds = 30;
/// A lost level is played again up to this often, as a player would.
constexpr int kTries = 3;

// Writes all four controls, released ones included, so a step fully replaces the one held before
// it.
void Hold(const DriveScript::Step& step) {
    InputController::SetGasInput(step.gas);
    InputController::SetBrakeInput(step.brake);
    InputController::SetFlipForwardInput(step.flipForward);
    InputController::SetFlipBackwardInput(step.flipBackward);
}

}  // namespace

// The first level is expected to come up without a tap, so the machine starts in Loading with
// level 0; the menu is used from the second level on.
CampaignRun::Result CampaignRun::Run(const Options& options) {
    Result out;
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    // A negative request means the whole table, and a larger one is cut to it: with 40 rows, -1
    // and 99 both give 40, and 3 gives 3. A request for 0 fails just below.
    const int count =
        options.levels < 0 ? static_cast<int>(table.size()) : std::min(options.levels, static_cast<int>(table.size()));
    if (count == 0 || !options.book) {
        out.failure = "no levels to play";
        return out;
    }
    {
        // The runner lives in this inner block so that it is destroyed before the data folder it
        // was given is deleted at the end.
        app::GameOptions o;
        o.headless = true;
        o.resourceDir = options.resourceDir;
        o.dataDir = options.dataDir;
        o.seed = 1;
        app::GameRunner runner(o);
        if (runner.Begin() != 0) {
            out.failure = "the game did not start";
            return out;
        }
        // The pedals are held as a script holds them, without a finger on the screen.
        InputController::SetHeldByScript(true);
        Phase phase = Phase::Loading;
        // One number serves as the row in the table, the index into freshStart and the order
        // number the loaded level reports, so the table has to be in global order.
        int gon = 0;
        // Moved forward at each sign of progress; the time limits below are measured from it.
        double since = engine::Time::GameTime();
        // Negative means the race has not started yet, and the script is then held at its time 0.
        double raceStart = -1;
        double nextTap = 0;
        // The next step on the map: 0 scrolls, 1 and 2 tap the level's button, 3 taps play.
        int tap = 0;
        // Numbers the current go, from 1, and returns to 1 after a win. A go continued by a revive
        // counts as a new one too, because the loss before it has already raised the number.
        int tries = 1;
        long traced = 0;
        bool reviving = false;
        const DriveScript* script = options.book->Find(table[0].Index);
        auto log = [&](const std::string& line) {
            if (options.log) std::fprintf(options.log, "%8.2f  %s\n", engine::Time::GameTime(), line.c_str());
        };
        // Records the reason and ends the loop at its next check, but does not leave the calling
        // case. Code that runs after a call must not overwrite the phase.
        auto fail = [&](const std::string& why) {
            out.failure = "level " + std::to_string(gon) + ": " + why;
            phase = Phase::Done;
        };
        // Checked before the first frame because Loading uses the script without a null check.
        if (!script) fail("no script");
        while (phase != Phase::Done) {
            if (!runner.Frame()) {
                fail("the game stopped");
                // Being outside the switch, this break leaves the loop itself; those inside the
                // switch just end the frame's work.
                break;
            }
            const double now = engine::Time::GameTime();
            // Read again each frame and tested for null, so no pointer is kept across a change of
            // level.
            LevelController* level = LevelController::Instance;
            switch (phase) {
                case Phase::Loading: {
                    Hold(script->At(0));
                    // The order number keeps the level just won from passing as the next one. On a
                    // replay the number is the same, and there the GameOver test keeps the lost go
                    // from passing as the new one.
                    const bool ready = level && level->PlayerCar && SceneController::Instance &&
                                       SceneController::Instance->IsLevelLoaded() &&
                                       level->currentGlobalOrderNumber == gon && level->gameState != GameState::Null &&
                                       level->gameState != GameState::GameOver;
                    if (ready) {
                        log("level " + std::to_string(gon) + " ready, car " +
                            std::to_string(static_cast<int>(level->PlayerCar->CarType)));
                        phase = Phase::Racing;
                        // A race running on its first frame starts the script's clock then, as a lone run's does.
                        raceStart = -1;
                        if (level->gameState == GameState::Running) {
                            raceStart = now;
                            log("level " + std::to_string(gon) + " started");
                        }
                        traced = 0;
                        // Racing's two-minute limit counts from here, not from the moment the race
                        // starts running.
                        since = now;
                    } else if (now - since > kPatienceSeconds) {
                        fail("never became ready");
                    }
                    break;
                }
                case Phase::Racing: {
                    if (!level) {
                        fail("the level went away");
                        break;
                    }
                    if (reviving) {
                        // The lost go's end stays on the level until the revived car is placed.
                        if (level->gameState == GameState::GameOver) {
                            // The time of the tap on the revive is in since, so this wait is
                            // measured from the tap.
                            if (now - since > kPatienceSeconds) fail("the revive never came");
                            break;
                        }
                        reviving = false;
                    }
                    if (raceStart < 0 && level->gameState == GameState::Running) {
                        raceStart = now;
                        log("level " + std::to_string(gon) + " started");
                    }
                    // The script was timed in a fresh process, where the race starts at this game
                    // time; a level without an entry counts from 0. With 1.5 here, a race begun at
                    // 40 and now at 42 plays the script at 1.5 + 2 = 3.5 s.
                    const double fresh =
                        gon < static_cast<int>(options.freshStart.size()) ? options.freshStart[gon] : 0;
                    Hold(script->At(static_cast<float>(raceStart < 0 ? 0 : fresh + (now - raceStart))));
                    // The lone run's trace lines, by the script's clock, to lay beside it.
                    if (const CarController* car = level->PlayerCar.Get();
                        options.log && car && raceStart >= 0 && ++traced % 15 == 0) {
                        const engine::Vector3 p = car->Position();
                        std::fprintf(options.log,
                                     "t %6.2f clock %6.2f  x %8.2f y %7.2f z %7.2f  %6.1f km/h  flips %d\n",
                                     fresh + (now - raceStart), level->GameTime, p.x, p.y, p.z, car->SpeedKMH(),
                                     car->NumberOfFlips());
                    }
                    // Each ended go adds a row, so a level lost once and then won has a Defeat row
                    // followed by a Victory row, whether it was replayed or revived.
                    if (level->gameState == GameState::GameOver) {
                        Level played;
                        played.gon = gon;
                        played.result = level->gameResult == GameResult::Victory ? "Victory" : "Defeat";
                        played.time = level->GameTime;
                        played.stars = level->StarResult;
                        out.levels.push_back(played);
                        log("level " + std::to_string(gon) + ": " + played.result + " in " +
                            std::to_string(played.time) + " s, " + std::to_string(played.stars) + " stars");
                        // The phases that follow do not set the pedals, so the last step would
                        // otherwise stay held on the result screens.
                        InputController::ResetInput();
                        since = now;
                        if (played.result == "Victory") {
                            tries = 1;
                            // With three tries, the first and second loss lead to another go and
                            // the third ends the run.
                            phase = Phase::Leaving;
                        } else if (tries < kTries) {
                            // The session's draws differ from a fresh process's: another go differs too.
                            ++tries;
                            phase = Phase::Retrying;
                        } else {
                            fail("lost " + std::to_string(kTries) + " times");
                        }
                    } else if (now - since > 120) {
                        fail("still running after two minutes");
                    }
                    break;
                }
                // Since the loss, since has not moved, so both the pause before the first tap and
                // the patience for the replay button count from the end of the go.
                case Phase::Retrying:
                    // A player looks at the fail screen a moment before tapping.
                    if (now - since < options.tapSeconds) break;
                    // The first crash past a checkpoint on a device spotlights the revive and
                    // hides the way out: a player taps the spot and drives on from the checkpoint.
                    if (engine::UiAutomation::Click("Unmask")) {
                        log("revive tutorial: revived");
                        phase = Phase::Racing;
                        // Without this flag the next frame in Racing would take the old GameOver
                        // for a second loss. The start of the race is kept, so the script's clock
                        // runs on from where the race began.
                        reviving = true;
                        since = now;
                        break;
                    }
                    // Past a checkpoint the revive offer comes first.
                    engine::UiAutomation::Click("Btn_GiveUp");
                    // The click on the give-up button may find nothing, and its result is ignored.
                    // Both clicks are repeated each frame until the replay button takes one.
                    if (engine::UiAutomation::Click("Btn_Replay")) {
                        log("fail screen: replay");
                        phase = Phase::Loading;
                        since = now;
                    } else if (now - since > kPatienceSeconds) {
                        fail("the fail screen offers no replay");
                    }
                    break;
                case Phase::Leaving:
                    if (engine::UiAutomation::Click("btn_menu")) {
                        log("results: menu");
                        phase = Phase::Choosing;
                        tap = 0;
                        // The first look at the menu waits a fixed second, whatever pace is set
                        // for the taps.
                        nextTap = now + 1;
                        since = now;
                    } else if (now - since > kPatienceSeconds) {
                        fail("the results offer no way back to the menu");
                    }
                    break;
                case Phase::Choosing: {
                    if (now < nextTap) break;
                    // A tutorial's cover takes every tap but its spotlight's and its close button's; the
                    // scripts drive cars as they are, so its offer (a free upgrade) is closed.
                    if (runner.Session()->World().FindObjectOfType<Common::TutorialDialog>() &&
                        engine::UiAutomation::Click("Btn_Close")) {
                        log("tutorial: closed");
                        // The tap counter stays as it is, so the step the cover interrupted is
                        // tried again after the pause.
                        nextTap = now + options.tapSeconds;
                        since = now;
                        break;
                    }
                    if (tap == 0) {
                        // Back in the menu after a win: is the endless mode open now?
                        if (const MainMenuUI* menu = MainMenuUI::Instance;
                            menu && menu->globalOrderOfUnlockEndlessModeColumnHasBeenSet) {
                            out.endlessLevel = menu->globalOrderOfUnlockEndlessModeColumn;
                            const engine::GameObject* open = menu->endlessEnabledParent.Get();
                            // This can run on several frames and after each win; the test for a
                            // negative value keeps the first level that opened the mode.
                            if (out.endlessOpenedAfter < 0 && open && open->ActiveSelf()) {
                                out.endlessOpenedAfter = gon;
                                log("the endless mode is open");
                            }
                        }
                        // Comes after the look at the endless mode, so the last level's win is
                        // examined too. With three levels to play, the run ends here once level 2
                        // is won.
                        if (gon + 1 >= count) {
                            phase = Phase::Done;
                            break;
                        }
                    }
                    const int next = gon + 1;
                    // The names repeat every 25 levels: levels 1 and 26 both give LevelButton_1.
                    // The map therefore has to be scrolled to the right place before the button is
                    // tapped.
                    const std::string button = "LevelButton_" + std::to_string(next % 25);
                    bool done = false;
                    if (tap == 0) {
                        // A fraction of the whole table, not of the levels asked for: with 101
                        // rows, level 50 scrolls to 50 / 100 = 0.5.
                        const float at =
                            count > 1 ? static_cast<float>(next) / static_cast<float>(table.size() - 1) : 0;
                        done = engine::UiAutomation::Scroll("LevelMap", at);
                    } else if (tap == 1 || tap == 2) {
                        done = engine::UiAutomation::Click(button);
                    } else {
                        done = engine::UiAutomation::Click("BtnPlay");
                    }
                    if (done) {
                        log(tap == 0 ? "map scrolled" : tap < 3 ? "tapped " + button : "play");
                        nextTap = now + options.tapSeconds;
                        since = now;
                        // The level number moves on once play is tapped; until then a failure in
                        // the menu names the level just won.
                        if (++tap == 4) {
                            gon = next;
                            script = options.book->Find(table[gon].Index);
                            if (!script) fail("no script");
                            // A missing script has already set Done, which must not be turned back
                            // into Loading with a null script.
                            phase = phase == Phase::Done ? phase : Phase::Loading;
                        }
                    } else if (now - since > kPatienceSeconds) {
                        fail(tap == 0  ? "no level map in the menu"
                             : tap < 3 ? "no " + button + " on the map"
                                       : "no play button");
                    }
                    break;
                }
                case Phase::Done:
                    break;
            }
        }
        InputController::ResetStatics();
    }
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing, and the result is returned
    // either way.
    std::filesystem::remove_all(options.dataDir, ec);
    return out;
}
