#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/TrackData.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Template;
}  // namespace engine
class GhostCarController;

/// The ghosts of the levels: records every run of the player car, keeps the
/// drive of a won run in the level's ghost file when the level says so, and
/// at level start loads the player's own best drive (or, in a daily event,
/// the event's ghost) as a hidden ghost car that the run's start shows.
class TrackDataManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TrackDataManager>& f);

    static TrackDataManager* Instance;

    /// Drives longer than this, or than MaxTargetFactor times the level's target time, are not kept.
    static constexpr float MaxDriveSeconds = 120.0f;
    static constexpr float MaxTargetFactor = 1.5f;
    /// Samples a recording holds at most (a kept drive needs about 2000); later ones are not taken.
    static constexpr std::size_t MaxSamples = 4096;
    /// The longest drive a ghost plays (a damaged file must not make a huge one).
    static constexpr float MaxPlayableSeconds = 600.0f;

    /// Whether the last LoadGhostData found a ghost for the level.
    bool GhostDriveFound = false;
    /// The ghost car object, carrying a GhostCarController.
    engine::AssetRef<engine::Template> GhostCarTemplate;
    /// Ghost files in the binary form (true) or as JSON (false).
    bool m_RWByBinary = true;

    /// Loads the level's ghost: the event's in a daily event, else the player's own best drive.
    void LoadGhostData(bool isEvent);
    /// Shows the loaded ghost when the run starts; nothing without one.
    void SpawnGhostCar();
    /// Ends any open recording without keeping it and starts an empty sample list.
    void Clear();

    void StartRecording();
    /// Closes the recording of a won run and keeps it when the level says so, within the limits.
    void StopRecording();
    /// Takes one sample of the player car.
    void RecordData();
    /// One physics step of the sampling cycle.
    void UpdateRecording();
    /// Writes the drive as the level's ghost file (atomically: a failed write leaves the old file).
    bool SaveTrackData(const TrackData& data);
    /// The player's own best drive of the level; none when missing or damaged (a damaged file is moved aside).
    std::optional<TrackData> LoadTrackData();

    /// The folder of the ghost files.
    std::string FolderPath() const;
    /// The ghost file's name in the binary form (".json" is added for the JSON form).
    std::string FileName() const;
    /// "<id>_<version>_<index>": the id only when it is a plain token of letters, digits and '-'.
    static std::string FileNameFor(std::string_view playerId, int levelVersion, int levelIndex);
    /// A drive a ghost can play: samples with finite values in time order, not longer than MaxPlayableSeconds.
    static bool IsPlayable(const TrackData& drive, std::string& why);

    bool IsRecording() const { return isRecording; }
    const std::vector<TrackDataPoint>& Record() const { return record; }
    int FrameCalc() const { return frameCalc; }
    /// The ghost of the current level, or none.
    GhostCarController* Ghost() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    std::string FilePath() const;

    bool isRecording = false;
    engine::Ref<engine::GameObject> ghostCar;
    bool oneMore = true;
    int frameCalc = -2;
    std::vector<TrackDataPoint> record;
};
