/*
 * Writes a daily task as JSON and reads it back, refusing a piece unless every field is present,
 * of the right type and in range. The read helpers share one pattern: false means failure, with
 * the reason in an optional string, so FromJson can stop at the first bad field.
 */
#include "ui/DailyTaskData.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

namespace {

// Returns false so that a caller can report and leave in one statement; a null error drops the
// reason.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

/// "-1" or a plain decimal number without sign or leading zeros, below a million.
bool IsSpecificId(const std::string& text) {
    if (text == "-1") return true;
    // At most six digits, so SpecificId can parse the text into an int without overflow.
    if (text.empty() || text.size() > 6) return false;
    // "0" passes and "07" does not. DailyTaskUI compares ids as text, so "07" would not match a
    // reported 7.
    if (text.size() > 1 && text[0] == '0') return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool ReadInt(const nlohmann::json& j, const char* key, int low, int high, int& out, std::string* error) {
    const auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing ") + key);
    if (!it->is_number_integer()) return Fail(error, std::string(key) + " is not a whole number");
    // Read as long long and narrowed after the range test, so that 5000000000 is refused instead
    // of being cut down to an int.
    const auto value = it->get<long long>();
    if (value < low || value > high) return Fail(error, std::string(key) + " out of range");
    out = static_cast<int>(value);
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string* error) {
    const auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing ") + key);
    if (!it->is_boolean()) return Fail(error, std::string(key) + " is not a boolean");
    out = it->get<bool>();
    return true;
}

}  // namespace

std::string DailyTaskData::ToJson() const {
    // The ordered type keeps the keys as inserted here. Both enumerations are stored as numbers,
    // so renumbering them would change the meaning of stored tasks.
    nlohmann::ordered_json j;
    j["SpecificLevelId"] = SpecificLevelId;
    j["AmountNeededForCompletion"] = AmountNeededForCompletion;
    j["CurrentAmount"] = CurrentAmount;
    j["Difficulty"] = static_cast<int>(Difficulty);
    j["TaskType"] = static_cast<int>(TaskType);
    j["IsCompleted"] = IsCompleted;
    j["Claimed"] = Claimed;
    j["CoinsAwarded"] = CoinsAwarded;
    return j.dump(4);
}

std::optional<DailyTaskData> DailyTaskData::FromJson(std::string_view piece, std::string* error) {
    if (piece.size() > kMaxPieceLength) {
        Fail(error, "piece too long");
        return std::nullopt;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(piece);
    } catch (const std::exception& e) {
        Fail(error, e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        Fail(error, "not an object");
        return std::nullopt;
    }
    DailyTaskData task;
    const auto id = j.find("SpecificLevelId");
    if (id == j.end() || !id->is_string()) {
        Fail(error, "SpecificLevelId is not a text");
        return std::nullopt;
    }
    task.SpecificLevelId = id->get<std::string>();
    if (!IsSpecificId(task.SpecificLevelId)) {
        Fail(error, "SpecificLevelId is not a number");
        return std::nullopt;
    }
    int difficulty = 0;
    int type = 0;
    // The chain stops at the first failure, and error names that field. Both enumerations are read
    // as ints and cast only after their range is checked.
    if (!ReadInt(j, "AmountNeededForCompletion", 0, kMaxAmount, task.AmountNeededForCompletion, error) ||
        !ReadInt(j, "CurrentAmount", 0, kMaxAmount, task.CurrentAmount, error) ||
        !ReadInt(j, "Difficulty", 0, kDailyTaskDifficultyCount - 1, difficulty, error) ||
        !ReadInt(j, "TaskType", 0, kDailyTaskTypeCount - 1, type, error) ||
        !ReadBool(j, "IsCompleted", task.IsCompleted, error) || !ReadBool(j, "Claimed", task.Claimed, error) ||
        !ReadInt(j, "CoinsAwarded", 0, kMaxCoins, task.CoinsAwarded, error))
        return std::nullopt;
    task.Difficulty = static_cast<DailyTaskDifficulty>(difficulty);
    task.TaskType = static_cast<DailyTaskType>(type);
    return task;
}

int DailyTaskData::SpecificId() const {
    int value = -1;
    if (SpecificLevelId == "-1") return -1;
    std::from_chars(SpecificLevelId.data(), SpecificLevelId.data() + SpecificLevelId.size(), value);
    return value;
}
