#include "core/LevelDataBaker.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/MyLog.h"
#include "engine/data/Resources.h"

namespace {

using nlohmann::json;

// A number as T; one that T cannot hold (1e73 for an int) throws: converting it would be undefined.
template <class T>
T Number(const json& v, const char* name) {
    if (!v.is_number()) throw std::invalid_argument(std::string(name) + " is not a number: " + v.dump());
    if constexpr (std::is_floating_point_v<T>) {
        const double d = v.get<double>();
        if (!(std::fabs(d) <= std::numeric_limits<T>::max()))
            throw std::out_of_range(std::string(name) + " is out of range: " + v.dump());
        return static_cast<T>(d);
    } else {
        bool fits = false;
        if (v.is_number_unsigned()) {
            fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else if (v.is_number_integer()) {
            const std::int64_t i = v.get<std::int64_t>();
            fits = i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max();
        } else {
            const double d = v.get<double>();
            fits = d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                   d <= static_cast<double>(std::numeric_limits<T>::max());
        }
        if (!fits) throw std::out_of_range(std::string(name) + " is out of range: " + v.dump());
        return v.get<T>();
    }
}

// An absent or null member leaves the field at its default; a member of the
// wrong type or out of its type's range throws and so fails the whole table.
template <class T>
void Read(const json& record, const char* name, T& field) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return;
    if constexpr (std::is_enum_v<T>) {
        field = static_cast<T>(Number<std::underlying_type_t<T>>(*it, name));
    } else if constexpr (std::is_same_v<T, std::vector<Car>>) {
        field.clear();
        for (const json& car : it->get_ref<const json::array_t&>())
            field.push_back(static_cast<Car>(Number<int>(car, name)));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        field = it->get<std::string>();
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        field = Number<T>(*it, name);
    } else {
        field = it->get<T>();
    }
}

LevelData ReadLevel(const json& record) {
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
