#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelGrade.h"

/// The measured grades of the campaign's levels, in the level table's order:
/// the committed summary (resources/levelcheck/summary.json for tools and
/// tests, summary.md for people), which the level generator reads back for
/// the table's difficulty grades and times to beat.
class GradeSummary {
public:
    std::vector<LevelGrade> levels;

    /// What follows from the measures (score, grade, target, stars) is written
    /// beside them; reading takes the measures and works the rest out again.
    std::string ToJson() const;
    std::string ToMarkdown() const;
    /// Nullopt with `error` for anything ToJson did not write, or a summary
    /// taken with other measuring settings than this tool's.
    static std::optional<GradeSummary> FromJson(const std::string& text, std::string& error);

    /// The level with that index; null when the summary lacks it.
    const LevelGrade* Find(int levelIndex) const;
    /// Levels with a time star (not races) on which the gas alone earns it.
    int GasOnlyStars() const;
    int TimeStarLevels() const;
    int Gambles() const;

    /// A digest of what a level's measures depend on: its table row but for
    /// the grade and time to beat that the summary sets, its scene file, with
    /// the same two fields left out, and its script.
    static std::string Fingerprint(const std::string& resourceDir, const nlohmann::json& row, const std::string& script,
                                   std::string& error);

    /// Reads a text file of at most `maxBytes`; nullopt with `error` otherwise.
    static std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes, std::string& error);
    /// Through a temporary file and a rename; false with `error` on failure.
    static bool WriteFile(const std::string& path, const std::string& text, std::string& error);
};
