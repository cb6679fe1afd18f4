#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace Common {

/// The game data of a cloud copy: the profile snapshot and twelve
/// preferences. Members in wire order; the names are the server's keys.
class ServerGameData {
public:
    /// What a restore did.
    enum class Restore {
        Restored,
        /// The copy holds no snapshot: nothing was touched.
        NoSnapshot,
        /// The copy is not whole or of the wrong form: nothing was touched.
        Rejected,
    };
    /// A copy beyond this size cannot have come from an upload.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    int EventId = 0;
    int EventUserDataIndex0 = 0;
    int EventUserDataIndex1 = 0;
    int EventUserDataIndex2 = 0;
    bool HasUnlockCupTutorialShowed = false;
    bool HasUnlockEventTutorialShowed = false;
    bool HasUnlockEndlessTutorialShowed = false;
    bool HasUpgradeTutorialShowed = false;
    bool HasReviveTutorialShowed = false;
    int LatestOpenedEventIndex = 0;
    int CurrentGlobalOrderNumber = 0;
    int ColumnsUnlocked = 0;
    /// The profile snapshot, compact JSON text.
    std::string snapShot;

    /// The snapshot of the live profile, then the twelve preferences.
    void FillServerGameData();
    nlohmann::ordered_json ToJson() const;

    /// Reads a server copy whole: the nine required members of their types,
    /// the three optional ones (0 when missing), a snapshot the profile can
    /// load with all five of its members, within kMaxBytes. False, with the
    /// reason, for anything else.
    static bool Read(const nlohmann::json& gameData, ServerGameData& out, std::string& error);
    /// Applies a copy to the save store and the preferences only once it has been read whole.
    static Restore RestoreData(const nlohmann::json& gameData, std::string& error);
};

}  // namespace Common
