/*
 * Turns the JSON level table into LevelData records, all or nothing. The overload without
 * arguments loads the packaged text and hands it on with a file name for messages; the other
 * parses it, reads each record member by member and catches what the readers throw. Any such
 * failure is logged and gives an empty list, so a caller never gets half a table.
 */
#include "core/LevelDataBaker.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/MyLog.h"
#include "engine/data/Resources.h"

namespace {

using nlohmann::json;

// An absent or null member leaves the field at its default; a member of the
// wrong type throws and so fails the whole table.
template <class T>
void Read(const json& record, const char* name, T& field) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return;
    // Enums are read as their underlying number and cast without a range check, so a number that
    // matches no enumerator still lands in the field.
    if constexpr (std::is_enum_v<T>) {
        field = static_cast<T>(it->get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_same_v<T, std::vector<Car>>) {
        field.clear();
        // get_ref throws when the value is not an array, whereas a plain loop over a JSON scalar
        // would visit it as a single element.
        for (const json& car : it->get_ref<const json::array_t&>()) field.push_back(static_cast<Car>(car.get<int>()));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        field = it->get<std::string>();
    } else {
        field = it->get<T>();
    }
}

LevelData ReadLevel(const json& record) {
    // find on a non-object reports nothing found, so without this test a record such as 5 would
    // pass as a level full of defaults.
    if (!record.is_object()) throw std::invalid_argument("a level is not an object: " + record.dump());
    LevelData level;
    Read(record, "Index", level.Index);
    Read(record, "SceneNumber", level.SceneNumber);
    Read(record, "OrderNumber", level.OrderNumber);
    Read(record, "ColumnNumber", level.ColumnNumber);
    Read(record, "LevelCode", level.LevelCode);
    Read(record, "IsBonusLevel", level.IsBonusLevel);
    Read(record, "GlobalOrderNumber", level.GlobalOrderNumber);
    Read(record, "NameOrNull", level.NameOrNull);
    Read(record, "Theme", level.Theme);
    Read(record, "Difficulty", level.Difficulty);
    Read(record, "TargetTime", level.TargetTime);
    Read(record, "IsRacingLevel", level.IsRacingLevel);
    Read(record, "IsTrainRacing", level.IsTrainRacing);
    Read(record, "RecommendedCar", level.RecommendedCar);
    Read(record, "BannedCars", level.BannedCars);
    Read(record, "NumberOfCoins", level.NumberOfCoins);
    Read(record, "NumberOfSecretCollectibles", level.NumberOfSecretCollectibles);
    Read(record, "GemReward", level.GemReward);
    Read(record, "RecommendedCarIsOnlyPossibleCar", level.RecommendedCarIsOnlyPossibleCar);
    Read(record, "LevelVersion", level.LevelVersion);
    return level;
}

}  // namespace

std::vector<LevelData> LevelDataBaker::GetLevelDataFromJson() {
    const std::optional<std::string> text = engine::Resources::LoadText("Json/Levels");
    if (!text) {
        MyLog::Error("Error getting json: Json/Levels is missing");
        return {};
    }
    // The located file serves the log message alone; the resource name replaces it when no file is
    // found.
    const auto file = engine::Resources::Locate(engine::Resources::Root(), "Json/Levels");
    return GetLevelDataFromJson(*text, file ? file->string() : std::string("Json/Levels"));
}

std::vector<LevelData> LevelDataBaker::GetLevelDataFromJson(std::string_view text, std::string_view file) {
    try {
        const json table = json::parse(text);
        std::vector<LevelData> levels;
        for (const json& record : table.at("Levels").get_ref<const json::array_t&>()) {
            levels.push_back(ReadLevel(record));
        }
        return levels;
    } catch (const std::exception& e) {
        MyLog::Error("Error getting json: " + std::string(file) + ": " + e.what());
        return {};
    }
}
