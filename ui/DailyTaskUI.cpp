/*
 * Rolls the daily tasks, counts their progress, pays for them and shows them as rows in a window.
 * usedDailyTasks is the shared state: a due roll draws one task per difficulty into it, otherwise
 * it is loaded from LocalDataManager, and row i of dailyTasksUI shows task i. Progress reports
 * change it in memory only; JsonifyProgressOfTasks stores it, on claims, re-rolls, pause and quit
 * among others. Loading replaces the set, so progress has to be stored before RandomizeAllTasks
 * runs again. Animations and font fitting are routines, stopped when the component is disabled.
 */
#include "ui/DailyTaskUI.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/GameModeTypesForDaily.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level_objects/SecretCollectibleManager.h"
#include "ui/DailySingleTaskUI.h"
#include "ui/GameUI.h"

namespace {

using Candidates = std::vector<const DailyTaskSO*>;

// The draws erase entries, so they work on copies and the settings keep their full lists. A
// reference without an asset is dropped here, which lets the later code use the pointers
// unchecked.
Candidates Copy(const std::vector<engine::AssetRef<DailyTaskSO>>& list) {
    Candidates out;
    for (const auto& ref : list) {
        if (const DailyTaskSO* task = ref.Get()) out.push_back(task);
    }
    return out;
}

// The two key kinds are treated as one, because a level-key task can turn into a plain key task
// while it is drawn.
bool IsKeyKind(DailyTaskType type) {
    return type == DailyTaskType::CollectSecretKeys || type == DailyTaskType::CollectSecretKeyFromSpecificLevel;
}

/// A level the catalogue does not hold is not open (the code lookup answers 0, the first level, for it).
bool LevelCodeOpen(const char* code) {
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!levels) return false;
    const int gon = levels->GetGlobalOrderNumberFromLevelCode(code);
    const LevelData* level = levels->GetLevelData(gon);
    return level && level->LevelCode == code && levels->IsLevelOpen(gon);
}

/// Too few keys left in the levels for a key task.
bool KeysExcluded() {
    const SecretCollectibleManager* keys = SecretCollectibleManager::Instance;
    // With 60 keys in all, 54 collected still allows a key task (59 is below 60) and 55 rules it
    // out. Without the manager the key kinds are excluded too.
    return !keys || keys->TotalNumberOfSecretsCollected() + 5 >= keys->TotalNumberOfSecrets();
}

// The result mostly serves as an index, so count has to be at least 1; callers whose list may be
// empty test for that first.
int Draw(int count) { return engine::Random::Range(0, count); }

/// A level's progress record drawn from `keys` (level Index texts), as a GON; 0 without any.
int DrawRecord(const std::vector<std::string>& keys) {
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (keys.empty() || !levels) return 0;
    const std::string& key = keys[static_cast<std::size_t>(Draw(static_cast<int>(keys.size())))];
    int index = 0;
    // std::stoi throws on a key that is not a number or does not fit an int; such a record gives
    // 0, as if there were none.
    try {
        index = std::stoi(key);
    } catch (...) {
        return 0;
    }
    // A negative order number is raised to 0, since the task reader accepts no negative id but
    // "-1", and that one means no target.
    return std::max(0, levels->GetOrderNumberFromId(index));
}

std::string Decimal(int value) { return std::to_string(value); }

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

}  // namespace

void DailyTaskUI::Describe(engine::Fields<DailyTaskUI>& f) {
    f("dailySettingsSO", &DailyTaskUI::dailySettingsSO);
    f("TimeBetweenRerollAnimations", &DailyTaskUI::TimeBetweenRerollAnimations);
    f("window", &DailyTaskUI::window);
    f("singleTaskUIParent", &DailyTaskUI::singleTaskUIParent);
    f("timeTillNextTasks", &DailyTaskUI::timeTillNextTasks);
    f("taskDescriptionTextTemplate", &DailyTaskUI::taskDescriptionTextTemplate);
    f("claimRewardsButton", &DailyTaskUI::claimRewardsButton);
    f("rerollAllButton", &DailyTaskUI::rerollAllButton);
    f("claimAllButtonAnimator", &DailyTaskUI::claimAllButtonAnimator);
    f("claimAllButtonTitles", &DailyTaskUI::claimAllButtonTitles);
    f("claimedParticlesParent", &DailyTaskUI::claimedParticlesParent);
    f.Method("Refresh", &DailyTaskUI::Refresh);
    f.Method("ClaimAllDailyTaskReward", &DailyTaskUI::ClaimAllDailyTaskReward);
    f.Method("OnClaimButtonAnimationFinished", &DailyTaskUI::OnClaimButtonAnimationFinished);
    f.Method("CompleteNextTask", &DailyTaskUI::CompleteNextTask);
    f.Method("CloseWindow", &DailyTaskUI::CloseWindow);
}

// ---- lifecycle -----------------------------------------------------------------

void DailyTaskUI::Awake() {
    MyLog::Info("======>[DailyTaskUI] Awake");
    Instance = this;
    IDailyTasks::Instance = this;
    // Room for a completion note, so that OnTaskCompleted can build one of up to 512 bytes without
    // growing the buffer.
    noteText_.reserve(512);
}

void DailyTaskUI::Start() { Refresh(); }

void DailyTaskUI::OnDisable() {
    StopRoutine(dailyTaskNumerator_);
    StopRoutine(dailyTaskReRollIEnumerator_);
    StopRoutine(fontFitting_);
}

void DailyTaskUI::OnDestroy() {
    // Another instance may have taken the pointer over in its own Awake; it must not be cleared
    // then.
    if (Instance == this) Instance = nullptr;
    if (IDailyTasks::Instance == this) IDailyTasks::Instance = nullptr;
}

// Progress reported since the last store would be lost with the process.
void DailyTaskUI::OnApplicationPause(bool paused) {
    if (paused) SaveProgress();
}

void DailyTaskUI::OnApplicationQuit() { SaveProgress(); }

// ---- the roll ------------------------------------------------------------------

bool DailyTaskUI::CanRoll() const {
    // RandomizeAllTasks dereferences the store and the settings without further tests, so nothing
    // is rolled or loaded until all of these exist. checked_ stays false meanwhile, and
    // EnsureChecked tries again at the next report.
    return LocalDataManager::Instance && SecretCollectibleManager::Instance && LevelDataManager::Instance &&
           GameManager::Instance && Settings();
}

void DailyTaskUI::EnsureChecked() {
    if (!checked_) RandomizeAllTasks(false);
}

// Rolls a new set once the stored deadline has passed and otherwise loads the stored one. In a
// roll, kinds that are not available yet are first taken out of the three lists, then each draw
// shortens the lists that follow it. updateUI is for a call from the window: only then can a roll
// mark the tasks as new, and only then are the descriptions rewritten here.
void DailyTaskUI::RandomizeAllTasks(bool updateUI) {
    areTasksNew_ = false;
    if (!CanRoll()) return;
    checked_ = true;
    LocalDataManager& store = *LocalDataManager::Instance;
    const DailySettingsSO& settings = *Settings();
    if (store.TaskRandomizationTime() < LocalDataManager::Now()) {
        areTasksNew_ = updateUI;
        usedDailyTasks.clear();
        Candidates easy = Copy(settings.PossibleTypesEasy);
        Candidates medium = Copy(settings.PossibleTypesMedium);
        Candidates hard = Copy(settings.PossibleTypesHard);
        auto fromAll = [&](DailyTaskType type) {
            for (Candidates* list : {&easy, &medium, &hard}) RemoveMatchFromList(*list, type);
        };
        if (KeysExcluded()) {
            fromAll(DailyTaskType::CollectSecretKeys);
            fromAll(DailyTaskType::CollectSecretKeyFromSpecificLevel);
        }
        if (!LevelCodeOpen("50")) fromAll(DailyTaskType::CompleteBonusLevel);
        // Here the three-star kind leaves only the hard list and the specific-level kind only the
        // medium one; entries of these kinds in other lists stay.
        if (!LevelCodeOpen("25")) {
            RemoveMatchFromList(hard, DailyTaskType::CompleteSpecificLevelThreeStars);
            RemoveMatchFromList(medium, DailyTaskType::CompleteSpecificLevel);
            fromAll(DailyTaskType::PlayGameMode);
        }
        // The deadline counts from the start of the current day, not from the moment of the roll.
        // With an interval of one day, rolls at 15:30 and at 23:50 both run out at the next
        // midnight.
        const LocalDataManager::DateTime midnight = std::chrono::floor<std::chrono::days>(LocalDataManager::Now());
        store.SetTaskRandomizationTime(midnight + settings.RandomizationInterval());
        for (const auto& row : dailyTasksUI) {
            if (row) row->ResetTaskUI();
        }
        // A kind drawn for one slot is out of the later slots; a key task takes both key kinds with it.
        auto takeOut = [](Candidates& list, DailyTaskType kind) {
            RemoveMatchFromList(list, kind);
            if (IsKeyKind(kind)) {
                RemoveMatchFromList(list, DailyTaskType::CollectSecretKeys);
                RemoveMatchFromList(list, DailyTaskType::CollectSecretKeyFromSpecificLevel);
            }
        };
        auto draw = [&](DailyTaskDifficulty difficulty, Candidates& list, std::initializer_list<Candidates*> later) {
            // The draw erases its pick from list, so this earlier copy is what later shows which
            // asset is gone.
            const Candidates offered = list;
            const std::optional<DailyTaskType> kind = RandomizeNewTask(difficulty, list, -1);
            // With nothing left to draw the slot is left out and the later lists stay as they are,
            // so a set can hold fewer than three tasks.
            if (!kind) return;
            // The asset's own kind goes too when the draw changed it.
            const DailyTaskSO* drawn = nullptr;
            for (const DailyTaskSO* task : offered) {
                if (std::find(list.begin(), list.end(), task) == list.end()) drawn = task;
            }
            for (Candidates* next : later) {
                takeOut(*next, *kind);
                if (drawn) takeOut(*next, drawn->OwnTaskType);
            }
        };
        // The order decides who chooses first. If Easy draws PlayGameMode, that entry is taken out
        // of both the medium and the hard list before they are drawn from.
        draw(DailyTaskDifficulty::Easy, easy, {&medium, &hard});
        draw(DailyTaskDifficulty::Medium, medium, {&hard});
        draw(DailyTaskDifficulty::Hard, hard, {});
        // The tasks have to be stored along with the new deadline, or the next load would bring
        // back the old set under it. The new set also gets its own reward for completing
        // everything.
        JsonifyProgressOfTasks();
        store.SetDailyTaskRewardClaimed(false);
    } else {
        GetSavedTaskData();
    }
    if (updateUI && window && window->ActiveInHierarchy()) ModifyTaskDescriptions();
    MyLog::Info("usedDailyTasks.Count :" + std::to_string(usedDailyTasks.size()));
}

// Draws one asset at random, makes a task of it and gives it a target that suits its kind. The
// pick is erased from possibleTasks, which the caller relies on to see what was drawn. An
// indexToReplace outside the set, such as the -1 of a full roll, appends the task; otherwise it
// replaces that entry. The returned kind is the final one and can differ from the asset's. An
// empty list returns none and leaves the set alone.
std::optional<DailyTaskType> DailyTaskUI::RandomizeNewTask(DailyTaskDifficulty difficulty, Candidates& possibleTasks,
                                                           int indexToReplace) {
    const DailySettingsSO* settings = Settings();
    if (possibleTasks.empty() || !settings) {
        MyLog::Error("No daily task left to draw for difficulty " + std::to_string(static_cast<int>(difficulty)));
        return std::nullopt;
    }
    const int pick = Draw(static_cast<int>(possibleTasks.size()));
    const DailyTaskSO& asset = *possibleTasks[static_cast<std::size_t>(pick)];
    DailyTaskData task;
    task.AmountNeededForCompletion = asset.AmountFor(difficulty);
    task.Difficulty = difficulty;
    task.TaskType = asset.OwnTaskType;
    // The fraction is cut off: a modifier of 1.5 on a base of 25 gives 37. The difficulty factor
    // is not in this number; CoinsAwardedForTask applies it.
    task.CoinsAwarded = static_cast<int>(asset.CoinPrizeModifier * static_cast<float>(settings->BaseCoinPrize));
    possibleTasks.erase(possibleTasks.begin() + pick);

    const LevelDataManager* levels = LevelDataManager::Instance;
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    std::vector<std::string> records;
    std::vector<std::string> belowThree;
    // Both lists take the keys of the profile's level records, which DrawRecord turns into order
    // numbers; belowThree gets the levels with two stars or fewer.
    if (profile) {
        for (const auto& [key, level] : profile->PlayerData.LevelData) {
            records.push_back(key);
            if (level.stars <= 2) belowThree.push_back(key);
        }
    }
    switch (task.TaskType) {
        case DailyTaskType::CompleteSpecificLevel: {
            // A negative answer is replaced by a level from the records. Written as "-1" it would
            // mean no particular level, and CompleteDailyTask would then accept any level.
            const int gon = levels ? levels->GetUnpassedLevelAfterIndex(0, 1) : -1;
            task.SpecificLevelId = Decimal(gon >= 0 ? gon : DrawRecord(records));
            break;
        }
        case DailyTaskType::CompleteSpecificLevelThreeStars:
            // Levels still short of three stars come first; once every record has three, the draw
            // is from all of them.
            task.SpecificLevelId = Decimal(DrawRecord(belowThree.empty() ? records : belowThree));
            break;
        case DailyTaskType::CollectSecretKeyFromSpecificLevel: {
            // The answer is read as a level and its number of missing keys: "17,2" is level 17
            // with two keys left. An answer without a comma, or with a part that is not a number,
            // ends in the plain key task below.
            const std::string found = levels ? levels->GetRandomSecretKeyMissingLevel() : "-1";
            const auto comma = found.find(',');
            int gon = -1;
            int missing = 0;
            if (comma != std::string::npos) {
                try {
                    gon = std::stoi(found.substr(0, comma));
                    missing = std::stoi(found.substr(comma + 1));
                } catch (...) {
                    // The level may already have been read when the second number fails, so it is
                    // set back for the test below to catch.
                    gon = -1;
                }
            }
            if (gon < 0 || missing <= 0) {
                // The task changes its kind here, and the asset's amount and the id go with it.
                // This is why callers use the returned kind, and why the key kinds are taken out
                // of lists in pairs.
                task.TaskType = DailyTaskType::CollectSecretKeys;
                task.AmountNeededForCompletion = 3;
                task.SpecificLevelId = "-1";
            } else {
                task.SpecificLevelId = Decimal(gon);
                // An asset amount of 3 with two keys missing becomes 2, since the level has no
                // more to give.
                task.AmountNeededForCompletion = std::min(task.AmountNeededForCompletion, missing);
            }
            break;
        }
        case DailyTaskType::PlayWithSpecificCar: {
            const std::vector<Car> owned =
                CarDataManager::Instance ? CarDataManager::Instance->GetAllOwnedCars() : std::vector<Car>{};
            const int car =
                owned.empty() ? 1
                              : static_cast<int>(owned[static_cast<std::size_t>(Draw(static_cast<int>(owned.size())))]);
            task.SpecificLevelId = Decimal(car);
            break;
        }
        case DailyTaskType::DieSpecificWay:
            // The number becomes a FailReason when the text is written. GetDeathText has ten
            // cases, so this count has to change with them.
            task.SpecificLevelId = Decimal(Draw(10));
            break;
        case DailyTaskType::SpeedRunSpecificLevel: {
            // One pair of bounds per difficulty, indexed by its number; a fourth difficulty would
            // need a fourth pair.
            static constexpr int bands[3][2] = {{0, 3}, {2, 5}, {5, 7}};
            const auto& band = bands[static_cast<int>(difficulty)];
            const LevelData* level = levels ? levels->GetRandomLevelIndexWithDifficulty(band[0], band[1]) : nullptr;
            if (!level && levels) level = levels->GetLevelData(0);
            const float target = level ? level->TargetTime : 0.0f;
            task.SpecificLevelId = Decimal(level ? level->GlobalOrderNumber : 0);
            // The limit is the target time less a tenth, but less five seconds at most, cut to
            // whole seconds. A target of 40 gives 36, 33 gives 29 (from 29.7), and 80 gives 75
            // instead of 72.
            task.AmountNeededForCompletion = static_cast<int>(target - std::min(0.1f * target, 5.0f));
            break;
        }
        case DailyTaskType::PlayGameMode: {
            std::vector<GameModeTypesForDaily> modes;
            // Cups are offered while the profile holds fewer than five, or when there is no
            // profile. The other two modes are always added, so the draw never meets an empty
            // list.
            if (!profile || profile->PlayerData.Cups.size() < 5) modes.push_back(GameModeTypesForDaily::Cups);
            modes.push_back(GameModeTypesForDaily::Challenges);
            modes.push_back(GameModeTypesForDaily::Adventure);
            task.SpecificLevelId =
                Decimal(static_cast<int>(modes[static_cast<std::size_t>(Draw(static_cast<int>(modes.size())))]));
            break;
        }
        default:
            break;
    }
    if (indexToReplace < 0 || indexToReplace >= static_cast<int>(usedDailyTasks.size())) {
        usedDailyTasks.push_back(task);
    } else {
        usedDailyTasks[static_cast<std::size_t>(indexToReplace)] = task;
    }
    return task.TaskType;
}

// Erases the first entry of the kind and no more. A kind that is not in the list is ignored, so
// callers need not look first.
void DailyTaskUI::RemoveMatchFromList(Candidates& list, DailyTaskType type) {
    const auto it =
        std::find_if(list.begin(), list.end(), [type](const DailyTaskSO* t) { return t->OwnTaskType == type; });
    if (it != list.end()) list.erase(it);
}

// Builds one difficulty's list anew for a single re-roll, as the shortened lists of the full roll
// are not kept. The key and level conditions are tested again, so a kind that has opened since the
// roll can turn up.
Candidates DailyTaskUI::GetPossibleTasksForDifficulty(DailyTaskDifficulty difficulty,
                                                      const std::vector<DailyTaskType>& removeThese) const {
    const DailySettingsSO* settings = Settings();
    if (!settings) return {};
    Candidates list = Copy(settings->ListFor(difficulty));
    if (KeysExcluded()) {
        RemoveMatchFromList(list, DailyTaskType::CollectSecretKeys);
        RemoveMatchFromList(list, DailyTaskType::CollectSecretKeyFromSpecificLevel);
    }
    if (!LevelCodeOpen("50")) RemoveMatchFromList(list, DailyTaskType::CompleteBonusLevel);
    if (!LevelCodeOpen("25")) RemoveMatchFromList(list, DailyTaskType::PlayGameMode);
    for (const DailyTaskType type : removeThese) {
        RemoveMatchFromList(list, type);
        // A key task in the set keeps the other key kind out, which could turn into the same kind.
        if (IsKeyKind(type)) {
            RemoveMatchFromList(list, DailyTaskType::CollectSecretKeys);
            RemoveMatchFromList(list, DailyTaskType::CollectSecretKeyFromSpecificLevel);
        }
    }
    return list;
}

// Replaces one task by another of the same difficulty. The kinds of the whole set, this row's own
// included, are taken out of the candidates first. If nothing is left to draw, the old task stays
// with its progress and nothing is stored.
void DailyTaskUI::RerollSingleTask(int row) {
    if (row < 0 || row >= static_cast<int>(usedDailyTasks.size())) return;
    std::vector<DailyTaskType> kinds;
    for (const DailyTaskData& task : usedDailyTasks) kinds.push_back(task.TaskType);
    const DailyTaskDifficulty difficulty = usedDailyTasks[static_cast<std::size_t>(row)].Difficulty;
    Candidates candidates = GetPossibleTasksForDifficulty(difficulty, kinds);
    if (!RandomizeNewTask(difficulty, candidates, row)) return;
    if (row < static_cast<int>(dailyTasksUI.size()) && dailyTasksUI[static_cast<std::size_t>(row)]) {
        DailySingleTaskUI& ui = *dailyTasksUI[static_cast<std::size_t>(row)];
        ui.ownTaskType = usedDailyTasks[static_cast<std::size_t>(row)].TaskType;
        StartReRollAnimationsWithDelay({row});
    }
    JsonifyProgressOfTasks();
}

void DailyTaskUI::ForceReRollNewTasks() {
    LocalDataManager* store = LocalDataManager::Instance;
    const DailySettingsSO* settings = Settings();
    if (!store || !settings) return;
    store->SetDailyTaskRewardClaimed(false);
    // Moves the deadline back by one interval so that the roll below finds it passed. With a
    // one-day interval, a set rolled today was due at the coming midnight; that becomes the
    // midnight just gone, and the roll sets the coming one again.
    store->SetTaskRandomizationTime(store->TaskRandomizationTime() - settings->RandomizationInterval());
    RandomizeAllTasks(false);
    // A new set starts unfinished, so the claim button returns but cannot be pressed, and the
    // button that re-rolls everything is hidden until the set's reward has been claimed again.
    if (claimRewardsButton) {
        claimRewardsButton->gameObject().SetActive(true);
        claimRewardsButton->interactable = false;
    }
    SetClaimAllButtonTitleText("领取奖励");
    Show(claimedParticlesParent, false);
    SetRerollButtonVisibility(false);
    JsonifyProgressOfTasks();
    std::vector<int> rows;
    for (std::size_t i = 0; i < dailyTasksUI.size(); ++i) {
        if (!dailyTasksUI[i]) continue;
        if (i < usedDailyTasks.size()) dailyTasksUI[i]->ownTaskType = usedDailyTasks[i].TaskType;
        rows.push_back(static_cast<int>(i));
    }
    // Rows the new set no longer fills (a short draw) are rebuilt at once.
    if (dailyTasksUI.size() != usedDailyTasks.size() && window && window->ActiveInHierarchy()) ModifyTaskDescriptions();
    StartReRollAnimationsWithDelay(std::move(rows));
}

// ---- progress and payments -----------------------------------------------------

void DailyTaskUI::CompleteDailyTask(DailyTaskType type, int amount, int specificLevelId) {
    // Progress may be reported before the window was ever opened; without this the report would
    // meet an empty set and be lost.
    EnsureChecked();
    for (DailyTaskData& task : usedDailyTasks) {
        if (task.TaskType != type || task.IsCompleted) continue;
        // A task with id "-1" takes a report for any target. Other ids are compared as text, which
        // works because they are stored without leading zeros.
        if (task.SpecificLevelId != "-1" && task.SpecificLevelId != Decimal(specificLevelId)) return;
        // Added as long long because the sum of two ints can overflow. The bounds are those the
        // task reader enforces, so the amount is not refused when the set is loaded again.
        const long long sum = static_cast<long long>(task.CurrentAmount) + amount;
        const int next = static_cast<int>(std::clamp<long long>(sum, 0, DailyTaskData::kMaxAmount));
        if (type == DailyTaskType::SpeedRunSpecificLevel) {
            // For a speed run, amount is the time of the run and not something to add up. The test
            // is strict: with a limit of 36, a run of 35 completes the task and one of 36 does
            // not.
            if (amount < task.AmountNeededForCompletion) {
                task.CurrentAmount = next;
                task = OnTaskCompleted(task);
            } else {
                task.CurrentAmount = 0;
            }
        } else if (next >= task.AmountNeededForCompletion) {
            task.CurrentAmount = next;
            task = OnTaskCompleted(task);
        } else {
            // These two kinds have to be met by a single report. With 500 needed, reports of 300
            // and 300 both leave 0, while one of 500 completes the task.
            const bool oneGame =
                type == DailyTaskType::EndlessPointsOneGame || type == DailyTaskType::CoinsCollectedOneGame;
            task.CurrentAmount = oneGame ? 0 : next;
        }
    }
}

// Works on a copy and returns it, so the caller has to assign the result. No coins are paid here;
// the task waits unclaimed for ClaimTaskReward. The note is written into a member buffer, because
// GetTaskDescription would create a new string each time. A kind missing from the settings sends
// an empty note.
DailyTaskData DailyTaskUI::OnTaskCompleted(DailyTaskData task) {
    task.IsCompleted = true;
    task.Claimed = false;
    if (GameUI::Instance && Settings()) {
        noteText_.clear();
        if (const DailyTaskSO* kind = Settings()->Find(task.TaskType, task.Difficulty))
            kind->WriteTaskDescription(noteText_, task.Difficulty, task.SpecificLevelId, task.AmountNeededForCompletion,
                                       true, false);
        GameUI::Instance->NotifyOnTaskCompleted(noteText_);
    }
    return task;
}

void DailyTaskUI::ClaimTaskReward(int row) {
    if (row < 0 || row >= static_cast<int>(usedDailyTasks.size())) return;
    DailyTaskData& task = usedDailyTasks[static_cast<std::size_t>(row)];
    // These two flags keep a repeated press from paying the same task twice.
    if (!task.IsCompleted || task.Claimed) return;
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance)
        profile->SetCoins(profile->Coins() + CoinsAwardedForTask(task));
    task.Claimed = true;
    // Stored right after the payment, so a reload does not offer the task for claiming again; the
    // row is then redrawn from the changed task.
    JsonifyProgressOfTasks();
    RefreshSingleTaskDescription(row);
}

// Claims the single prizes still open and then adds the gems for the whole set. An unfinished set
// gets only the locked-button animation, and a set whose reward was already taken gets nothing.
void DailyTaskUI::ClaimAllDailyTaskReward() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!AreAllTasksCompleted()) {
        if (claimAllButtonAnimator) claimAllButtonAnimator->SetTrigger("PressedButLocked");
        return;
    }
    if (!store || store->DailyTaskRewardClaimed()) return;
    if (SoundController::Instance) SoundController::Instance->PlaySeasonRewardClaimedSound();
    // Set before anything is paid, so another call made from here on ends at the test above.
    store->SetDailyTaskRewardClaimed(true);
    for (std::size_t i = 0; i < usedDailyTasks.size(); ++i) {
        if (usedDailyTasks[i].Claimed) continue;
        // A task with a row is claimed through that row. Rows are made when the window is filled,
        // so a task can be without one and is then paid directly.
        if (i < dailyTasksUI.size() && dailyTasksUI[i]) {
            dailyTasksUI[i]->ClaimPrize();
        } else {
            ClaimTaskReward(static_cast<int>(i));
        }
    }
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) profile->SetGems(profile->Gems() + kClaimAllGems);
    if (claimRewardsButton) claimRewardsButton->gameObject().SetActive(false);
    if (claimAllButtonAnimator) claimAllButtonAnimator->SetTrigger("ClaimPressed");
    SetClaimAllButtonTitleText("解锁");
    SetRerollButtonVisibility(true);
    Show(claimedParticlesParent, true);
}

void DailyTaskUI::CompleteNextTask() {
    for (const DailyTaskData& task : usedDailyTasks) {
        if (task.IsCompleted) continue;
        // Takes the same way as a normal report and passes the task's own id, so the id test there
        // lets it through. The break keeps this to the first unfinished task.
        CompleteDailyTask(task.TaskType, task.AmountNeededForCompletion, task.SpecificId());
        break;
    }
    SaveProgress();
    if (window && window->ActiveInHierarchy()) ModifyTaskDescriptions();
}

// ---- storage -------------------------------------------------------------------

void DailyTaskUI::SaveProgress() { JsonifyProgressOfTasks(); }

// Joins the tasks with '!', which cannot occur inside them: the keys are fixed, the id is the text
// of a number and the other values are numbers or booleans. An empty set is not written, so the
// stored text stays as it was.
void DailyTaskUI::JsonifyProgressOfTasks() {
    std::string text;
    for (const DailyTaskData& task : usedDailyTasks) {
        if (!text.empty()) text += '!';
        text += task.ToJson();
    }
    if (!text.empty() && LocalDataManager::Instance) LocalDataManager::Instance->SetDailyTaskProgress(std::move(text));
}

// Reads the pieces between the '!' marks one by one, so a damaged piece is logged and skipped
// while the others survive. Tasks behind it move up: if the second of three cannot be read, the
// third one gets its row.
void DailyTaskUI::GetSavedTaskData() {
    usedDailyTasks.clear();
    const LocalDataManager* store = LocalDataManager::Instance;
    const std::optional<std::string> stored = store ? store->DailyTaskProgress() : std::nullopt;
    if (!stored) return;
    // This view and its pieces point into stored, which therefore has to live until the loop is
    // done.
    std::string_view text = *stored;
    if (text.size() > kMaxStoredLength) {
        MyLog::Warn("Got incorect type of data: the stored daily tasks are too long (" + std::to_string(text.size()) +
                    " characters), only the start is read");
        // A task cut through by this limit no longer parses and is dropped like any damaged piece.
        text = text.substr(0, kMaxStoredLength);
    }
    std::size_t start = 0;
    // The last piece ends at text.size(), which puts start one past it and ends the loop. An empty
    // text still passes once, as one empty piece that is logged as damaged.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('!', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        // Tested before the piece is read, so exactly kMaxStoredTasks tasks load without a warning
        // and only a further piece brings it.
        if (usedDailyTasks.size() >= kMaxStoredTasks) {
            MyLog::Warn("Got incorect type of data: more than " + std::to_string(kMaxStoredTasks) + " tasks stored");
            break;
        }
        std::string error;
        if (std::optional<DailyTaskData> task = DailyTaskData::FromJson(piece, &error)) {
            usedDailyTasks.push_back(*task);
        } else {
            const std::string shown(piece.substr(0, 200));
            MyLog::Warn("Got incorect type of data: " + shown + " (" + error + ")");
        }
    }
}

// ---- queries -------------------------------------------------------------------

bool DailyTaskUI::AreAllTasksCompleted() const {
    // std::all_of is true for an empty range; the first test keeps an empty set from counting as
    // finished and opening the reward.
    return !usedDailyTasks.empty() && std::all_of(usedDailyTasks.begin(), usedDailyTasks.end(),
                                                  [](const DailyTaskData& t) { return t.IsCompleted; });
}

int DailyTaskUI::NumberOfTasksCompleted() const {
    return static_cast<int>(std::count_if(usedDailyTasks.begin(), usedDailyTasks.end(),
                                          [](const DailyTaskData& t) { return t.IsCompleted; }));
}

int DailyTaskUI::GetAmountOfTasksClaimed() const {
    return static_cast<int>(
        std::count_if(usedDailyTasks.begin(), usedDailyTasks.end(), [](const DailyTaskData& t) { return t.Claimed; }));
}

bool DailyTaskUI::UnclaimedTaskPrizesAvailable() const {
    for (const DailyTaskData& t : usedDailyTasks) {
        if (t.IsCompleted && !t.Claimed) return true;
    }
    const LocalDataManager* store = LocalDataManager::Instance;
    // Every single prize may be claimed while the reward for the whole set still waits; this
    // covers that case.
    return AreAllTasksCompleted() && store && !store->DailyTaskRewardClaimed();
}

int DailyTaskUI::GetCoinsForTaskType(DailyTaskType type) const {
    for (const DailyTaskData& t : usedDailyTasks) {
        if (t.TaskType == type) return CoinsAwardedForTask(t);
    }
    return 0;
}

int DailyTaskUI::CoinsAwardedForTask(const DailyTaskData& task) {
    // 30 base coins pay 30 on Easy, 60 on Medium and 90 on Hard.
    return task.CoinsAwarded * (static_cast<int>(task.Difficulty) + 1);
}

bool DailyTaskUI::GetForceDisableButton(const DailyTaskData& task) {
    return task.TaskType == DailyTaskType::PlayWithSpecificCar || task.TaskType == DailyTaskType::DieSpecificWay ||
           task.TaskType == DailyTaskType::PlayGameMode || task.IsCompleted;
}

int DailyTaskUI::GetUnfinishedCarTaskClassification() const {
    for (const DailyTaskData& t : usedDailyTasks) {
        // -1 stands both for a finished car task and, below, for a set without one.
        if (t.TaskType == DailyTaskType::PlayWithSpecificCar) return t.IsCompleted ? -1 : t.SpecificId();
    }
    return -1;
}

// ---- the window ----------------------------------------------------------------

void DailyTaskUI::Refresh() {
    MyLog::Info("======>[DailyTaskUI] Refresh");
    // The set comes first, because the rows are filled from it. The filled rows are then hidden
    // and brought in one after another, and the buttons are set from the state of the same set.
    RandomizeAllTasks(true);
    MakeTasksAppear();
    SetClaimAndRerollButton();
    Show(claimedParticlesParent, false);
}

void DailyTaskUI::FillRow(int row) {
    const DailySettingsSO* settings = Settings();
    // A negative row becomes a huge unsigned number and fails the bound tests below, just like a
    // row past the end.
    const auto i = static_cast<std::size_t>(row);
    if (!settings || i >= usedDailyTasks.size() || i >= dailyTasksUI.size() || !dailyTasksUI[i]) return;
    const DailyTaskData& task = usedDailyTasks[i];
    DailySingleTaskUI& ui = *dailyTasksUI[i];
    ui.rowIndex = row;
    const std::string desc =
        settings->GetDescriptionForATask(task.TaskType, task.Difficulty, task.CurrentAmount, task.SpecificLevelId,
                                         task.AmountNeededForCompletion, task.IsCompleted, false);
    const std::string title = settings->GetTaskTitle(task.TaskType, task.Difficulty, task.AmountNeededForCompletion);
    const std::string amount = settings->GetAmountForTask(task.TaskType, task.Difficulty, task.CurrentAmount,
                                                          task.AmountNeededForCompletion, task.IsCompleted);
    ui.SetTextAndType(desc, title, GetForceDisableButton(task), task, amount, task.IsCompleted);
}

void DailyTaskUI::ModifyTaskDescriptions() {
    // One row per task: rows past the set (a short draw) are hidden, missing ones made.
    for (std::size_t i = 0; i < usedDailyTasks.size(); ++i) {
        if (i >= dailyTasksUI.size()) {
            const engine::Template* t = taskDescriptionTextTemplate.Get();
            engine::GameObject* copy = t && t->Root() && singleTaskUIParent
                                           ? engine::World::Current().Instantiate(*t, &singleTaskUIParent->transform())
                                           : nullptr;
            DailySingleTaskUI* row = copy ? copy->GetComponent<DailySingleTaskUI>() : nullptr;
            // When no row can be made the whole pass ends, so the steps further down, including
            // the font fitting and the time text, are not reached.
            if (!row) return;
            copy->SetName("TaskRow" + std::to_string(i));
            dailyTasksUI.emplace_back(row);
        }
        if (dailyTasksUI[i]) dailyTasksUI[i]->gameObject().SetActive(true);
        FillRow(static_cast<int>(i));
    }
    for (std::size_t i = usedDailyTasks.size(); i < dailyTasksUI.size(); ++i) {
        if (dailyTasksUI[i]) dailyTasksUI[i]->gameObject().SetActive(false);
    }
    if (IsActiveAndEnabled()) {
        // A fitting that is still waiting is dropped, so several fills in one frame lead to a
        // single fitting for the latest text.
        StopRoutine(fontFitting_);
        fontFitting_ = StartRoutine(ModifyFontSizeAfterFrame());
    }
    if (timeTillNextTasks) timeTillNextTasks->text = TimeLeftText();
}

std::string DailyTaskUI::TimeLeftText() const {
    using namespace std::chrono;
    const LocalDataManager* store = LocalDataManager::Instance;
    long long left = 0;
    // Cut to whole minutes. The clamp shows 0 for a deadline already passed and keeps the display
    // under a day: 125 minutes read as 2 and 5, while 1440 or more read as 23 and 59.
    if (store) left = duration_cast<minutes>(store->TaskRandomizationTime() - LocalDataManager::Now()).count();
    left = std::clamp<long long>(left, 0, 24 * 60 - 1);
    return "新任务刷新时间剩余" + std::to_string(left / 60) + "时" + std::to_string(left % 60) + "分";
}

void DailyTaskUI::RefreshSingleTaskDescription(int row) {
    const auto i = static_cast<std::size_t>(row);
    if (row < 0 || i >= usedDailyTasks.size() || i >= dailyTasksUI.size() || !dailyTasksUI[i]) return;
    dailyTasksUI[i]->ResetTaskUI();
    FillRow(row);
}

void DailyTaskUI::MakeTasksAppear() {
    // Visible rows are hidden before the routine brings them in one by one. A routine left from an
    // earlier refresh is stopped below, or two of them would be showing rows at once.
    for (const auto& row : dailyTasksUI) {
        if (row && row->gameObject().ActiveInHierarchy()) row->HideOnScreen();
    }
    if (!IsActiveAndEnabled()) return;
    StopRoutine(dailyTaskNumerator_);
    dailyTaskNumerator_ = StartRoutine(MakeTasksAppearByTime());
}

engine::Routine DailyTaskUI::MakeTasksAppearByTime() {
    // Goes by index because rows can be added during a wait; an iterator into the vector could
    // then be invalid.
    for (std::size_t i = 0; i < dailyTasksUI.size(); ++i) {
        if (DailySingleTaskUI* row = dailyTasksUI[i].Get(); row && row->gameObject().ActiveInHierarchy())
            row->AppearOnScreen();
        // The wait follows a skipped row as well, so row i appears about i times 0.1 seconds after
        // the first.
        co_await engine::WaitForSeconds{0.1f};
    }
}

void DailyTaskUI::StartReRollAnimationsWithDelay(std::vector<int> rows) {
    if (!IsActiveAndEnabled()) {
        // Without the window's routines the rows take their new text at once.
        for (const int row : rows) RefreshSingleTaskDescription(row);
        return;
    }
    StopRoutine(dailyTaskReRollIEnumerator_);
    // The routine takes the list by value, as it runs on after this call has returned and a
    // reference to the argument would dangle.
    dailyTaskReRollIEnumerator_ = StartRoutine(ReRollAnimations(std::move(rows)));
}

engine::Routine DailyTaskUI::ReRollAnimations(std::vector<int> rows) {
    for (const int row : rows) {
        // The row is looked up and tested again after each wait, since the rows may have changed
        // in between.
        const auto i = static_cast<std::size_t>(row);
        if (i < dailyTasksUI.size() && dailyTasksUI[i]) {
            DailySingleTaskUI& ui = *dailyTasksUI[i];
            // The re-roll animation's event rewrites the text; without an animator it is done here.
            if (ui.TaskAnimator) {
                ui.RerollTaskAnimation();
            } else {
                ui.UpdateTaskText();
            }
        }
        co_await engine::WaitForSecondsRealtime{TimeBetweenRerollAnimations};
    }
}

engine::Routine DailyTaskUI::ModifyFontSizeAfterFrame() {
    co_await engine::WaitForEndOfFrame{};
    // 1000 stands for no visible row and leaves the sizes alone if nothing smaller is found.
    // Visible rows at 30, 26 and 28 all get 26, and so do the hidden ones.
    int smallest = 1000;
    for (const auto& row : dailyTasksUI) {
        if (row && row->gameObject().ActiveInHierarchy()) smallest = std::min(smallest, row->GetFontSize());
    }
    if (smallest >= 1000) co_return;
    for (const auto& row : dailyTasksUI) {
        if (row) row->SetFontSizeTo(smallest, 1.0f);
    }
}

// Once the set's reward is claimed, the re-roll button is shown instead of the claim button.
// Before that the claim button is shown, and it reacts only when all tasks are complete.
void DailyTaskUI::SetClaimAndRerollButton() {
    const LocalDataManager* store = LocalDataManager::Instance;
    if (!store) return;
    const bool claimed = store->DailyTaskRewardClaimed();
    const bool all = AreAllTasksCompleted();
    SetRerollButtonVisibility(claimed);
    if (claimRewardsButton) {
        claimRewardsButton->gameObject().SetActive(!claimed);
        claimRewardsButton->interactable = all;
    }
    const bool claimable = !claimed && all;
    if (claimAllButtonAnimator) claimAllButtonAnimator->SetTrigger(claimable ? "ClaimableTrue" : "ClaimableFalse");
    SetClaimAllButtonTitleText(claimable ? "领取" : "领取奖励");
}

void DailyTaskUI::SetClaimAllButtonTitleText(const std::string& text) {
    for (const auto& title : claimAllButtonTitles) {
        if (title) title->text = text;
    }
}

void DailyTaskUI::SetRerollButtonVisibility(bool shown) {
    if (rerollAllButton) rerollAllButton->gameObject().SetActive(shown);
}

// Sets the same end state as ClaimAllDailyTaskReward. Both calls set fixed values, so running
// after it changes nothing.
void DailyTaskUI::OnClaimButtonAnimationFinished() {
    if (claimRewardsButton) claimRewardsButton->gameObject().SetActive(false);
    SetRerollButtonVisibility(true);
}

void DailyTaskUI::CloseWindow() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    Show(window, false);
}
