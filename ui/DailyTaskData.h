#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DailyTaskType.h"
#include "ui/DailyTaskDifficulty.h"

/// One daily task as the set holds and stores it (a value, copied, never shared).
struct DailyTaskData {
    /// "-1" when the task names nothing, else the decimal text of a level's
    /// GlobalOrderNumber, a Car, a FailReason or a GameModeTypesForDaily value.
    std::string SpecificLevelId = "-1";
    /// For SpeedRunSpecificLevel the time limit in whole seconds.
    int AmountNeededForCompletion = 0;
    /// Not clamped: may pass the amount needed.
    int CurrentAmount = 0;
    DailyTaskDifficulty Difficulty = DailyTaskDifficulty::Easy;
    DailyTaskType TaskType = DailyTaskType::CompleteLevel;
    bool IsCompleted = false;
    bool Claimed = false;
    /// The base coins; the task pays CoinsAwarded x (Difficulty + 1).
    int CoinsAwarded = 0;

    /// The longest stored piece the reader looks at.
    static constexpr std::size_t kMaxPieceLength = 2048;
    /// Bounds of the stored numbers; anything outside is a damaged piece.
    static constexpr int kMaxAmount = 100'000'000;
    static constexpr int kMaxCoins = 1'000'000;

    /// One pretty-printed JSON object with the eight fields under their own names.
    std::string ToJson() const;
    /// The task of one stored piece (any whitespace, any key order); none,
    /// with the reason in `error`, for a piece that is too long, not a JSON
    /// object, misses a field, has a field of the wrong type, an enumeration
    /// or amount out of range, or a SpecificLevelId that is neither "-1" nor a
    /// plain non-negative decimal number.
    static std::optional<DailyTaskData> FromJson(std::string_view piece, std::string* error = nullptr);

    /// The parsed SpecificLevelId; -1 for "-1" (the reader guarantees the form).
    int SpecificId() const;

    friend bool operator==(const DailyTaskData&, const DailyTaskData&) = default;
};
