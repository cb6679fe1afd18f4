#pragma once

#include <string_view>
#include <vector>

#include "core/LevelData.h"

/// Reads the level table.
class LevelDataBaker {
public:
    /// The packaged table "Json/Levels"; empty when it is missing or does not parse (logged).
    static std::vector<LevelData> GetLevelDataFromJson();
    /// A table text of the form {"Levels": [...]}; empty when it does not parse (logged, naming `file`).
    static std::vector<LevelData> GetLevelDataFromJson(std::string_view json, std::string_view file = "Json/Levels");
};
