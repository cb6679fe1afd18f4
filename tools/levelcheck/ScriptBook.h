#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "tools/levelcheck/DriveScript.h"

/// The scripted good run of every level, keyed by the level's stable `Index`
/// so that reordering the table keeps each script with its level:
/// {"scripts": {"0": "0:gas", "2": "0:gas;3.1:gas+flipb;3.6:gas"}, "allCoins": [0]}.
/// "allCoins" (optional) lists the levels whose run must take every coin.
class ScriptBook {
public:
    /// Files larger than this are refused rather than read.
    static constexpr std::size_t MaxBytes = 1 << 20;

    /// Nullopt with `error` for text that is not such an object or holds a bad script.
    static std::optional<ScriptBook> Parse(const std::string& text, std::string& error);
    static std::optional<ScriptBook> Load(const std::string& path, std::string& error);

    /// The script of the level with that index; null when it has none.
    const DriveScript* Find(int levelIndex) const;
    const std::string* Text(int levelIndex) const;
    std::size_t Size() const { return scripts_.size(); }
    bool MustTakeAllCoins(int levelIndex) const { return allCoins_.count(levelIndex) > 0; }

private:
    std::map<int, DriveScript> scripts_;
    std::map<int, std::string> texts_;
    std::set<int> allCoins_;
};
