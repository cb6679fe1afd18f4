#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DailyTaskType.h"
#include "core/IDailyTasks.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "ui/DailySettingsSO.h"
#include "ui/DailyTaskData.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Button;
class GameObject;
class RectTransform;
class Template;
class Text;
}  // namespace engine

class DailySingleTaskUI;

/// The daily tasks: the set of the day (easy, medium, hard), its roll at
/// local midnight, progress reports, payments and storage, and the window
/// that shows them. It sits where it exists from the base scene's start, so
/// reports count before the window is first opened; it fills
/// IDailyTasks::Instance while it lives. Claims, refreshes and re-rolls name
/// a task by its row (its index in the set).
class DailyTaskUI : public engine::Behaviour, public IDailyTasks {
public:
    static void Describe(engine::Fields<DailyTaskUI>& f);

    /// The single instance while it lives.
    static inline DailyTaskUI* Instance = nullptr;

    /// At most this many tasks are read from the stored set.
    static constexpr std::size_t kMaxStoredTasks = 8;
    /// The stored text read at most.
    static constexpr std::size_t kMaxStoredLength = kMaxStoredTasks * (DailyTaskData::kMaxPieceLength + 1);
    /// Gems of the claim-all.
    static constexpr int kClaimAllGems = 10;

    engine::AssetRef<DailySettingsSO> dailySettingsSO;
    std::vector<DailyTaskData> usedDailyTasks;

    // The window.
    float TimeBetweenRerollAnimations = 0.2f;
    /// The window's object: rows are rebuilt by a roll check only while it is active.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::RectTransform> singleTaskUIParent;
    engine::Ref<engine::Text> timeTillNextTasks;
    engine::AssetRef<engine::Template> taskDescriptionTextTemplate;
    engine::Ref<engine::Button> claimRewardsButton;
    engine::Ref<engine::Button> rerollAllButton;
    engine::Ref<engine::Animator> claimAllButtonAnimator;
    std::vector<engine::Ref<engine::Text>> claimAllButtonTitles;
    engine::Ref<engine::GameObject> claimedParticlesParent;
    std::vector<engine::Ref<DailySingleTaskUI>> dailyTasksUI;

    bool areTasksNew() const { return areTasksNew_; }

    // Task logic.
    void CompleteDailyTask(DailyTaskType type, int amount, int specificLevelId) override;
    void SaveProgress() override;
    /// The roll check: a new set once the stored roll time has passed, else the stored set.
    void RandomizeAllTasks(bool updateUI);
    /// Draws one task of the difficulty from the candidates (taking the drawn
    /// asset out of them), appends it (indexToReplace < 0) or puts it at that
    /// row, and returns its final kind; none (logged, nothing changed) without candidates.
    std::optional<DailyTaskType> RandomizeNewTask(DailyTaskDifficulty difficulty,
                                                  std::vector<const DailyTaskSO*>& possibleTasks, int indexToReplace);
    static void RemoveMatchFromList(std::vector<const DailyTaskSO*>& list, DailyTaskType type);
    /// The candidates of a re-roll: the difficulty's list less the excluded kinds and `removeThese`.
    std::vector<const DailyTaskSO*> GetPossibleTasksForDifficulty(DailyTaskDifficulty difficulty,
                                                                  const std::vector<DailyTaskType>& removeThese) const;
    /// Exchanges the task of the row for another of its difficulty.
    void RerollSingleTask(int row);
    /// A new set, and the claim-all open again.
    void ForceReRollNewTasks();
    /// Pays the row's coins once it is completed and not yet claimed.
    void ClaimTaskReward(int row);
    void ClaimAllDailyTaskReward();
    DailyTaskData OnTaskCompleted(DailyTaskData task);
    void JsonifyProgressOfTasks();
    void GetSavedTaskData();
    /// Debug: reports the first uncompleted task with its own amount and level.
    void CompleteNextTask();

    bool AreAllTasksCompleted() const;
    int NumberOfTasksCompleted() const;
    int GetAmountOfTasksClaimed() const;
    bool UnclaimedTaskPrizesAvailable() const;
    int GetCoinsForTaskType(DailyTaskType type) const;
    static int CoinsAwardedForTask(const DailyTaskData& task);
    static bool GetForceDisableButton(const DailyTaskData& task);
    int GetUnfinishedCarTaskClassification() const;

    // The window.
    void Refresh();
    void ModifyTaskDescriptions();
    void RefreshSingleTaskDescription(int row);
    void MakeTasksAppear();
    void SetClaimAndRerollButton();
    void SetClaimAllButtonTitleText(const std::string& text);
    void SetRerollButtonVisibility(bool shown);
    void OnClaimButtonAnimationFinished();
    /// The window's back button.
    void CloseWindow();
    /// "新任务刷新时间剩余H时M分" to the stored roll time.
    std::string TimeLeftText() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool CanRoll() const;
    /// Runs the roll check once before the first report when nothing has yet.
    void EnsureChecked();
    void FillRow(int row);
    void StartReRollAnimationsWithDelay(std::vector<int> rows);
    engine::Routine MakeTasksAppearByTime();
    engine::Routine ReRollAnimations(std::vector<int> rows);
    engine::Routine ModifyFontSizeAfterFrame();
    const DailySettingsSO* Settings() const { return dailySettingsSO.Get(); }

    bool areTasksNew_ = false;
    bool checked_ = false;
    /// The completed task's note, written in place: a task completed in a run allocates nothing.
    std::string noteText_;
    engine::RoutineHandle dailyTaskNumerator_;
    engine::RoutineHandle dailyTaskReRollIEnumerator_;
    engine::RoutineHandle fontFitting_;
};
