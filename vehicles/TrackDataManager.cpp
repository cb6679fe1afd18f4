/*
 * Records the player's run as samples, saves a won run as the ghost file of that player and level,
 * and puts a saved or event drive on the track as a ghost car. FixedUpdate runs the recording
 * through UpdateRecording, which opens it, adds samples and on a victory closes it in
 * StopRecording, the way to SaveTrackData. LoadGhostData goes the other way: it takes a drive from
 * the file or the event text and creates the car hidden, and SpawnGhostCar shows it. ghostCar
 * links these two calls, so loading has to come first.
 */
#include "vehicles/TrackDataManager.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/CarDataManager.h"
#include "core/IDailyEvent.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/MyUtils.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabLoginManager.h"
#include "engine/io/AtomicFile.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/GhostCarController.h"
#include "vehicles/ICarLevel.h"
#include "vehicles/ILevelPath.h"
#include "vehicles/MyEventUtils.h"
#include "vehicles/TrackDataCompressed.h"
#include "vehicles/TrackDataFile.h"

using engine::Quaternion;
using engine::Vector3;

TrackDataManager* TrackDataManager::Instance = nullptr;

void TrackDataManager::Describe(engine::Fields<TrackDataManager>& f) {
    f("GhostCarTemplate", &TrackDataManager::GhostCarTemplate);
    f("m_RWByBinary", &TrackDataManager::m_RWByBinary);
}

void TrackDataManager::Awake() {
    // The first manager to wake keeps the place. OnDestroy clears it for that one alone, so a
    // second manager going away does not unset it.
    if (!Instance) Instance = this;
    // Recording then never allocates while a level runs.
    record.reserve(MaxSamples);
}

void TrackDataManager::Start() {
    if (ILevelRun* level = ILevelRun::Instance) {
        Listen(level->DataResetEvent(), [this] { Clear(); });
        Listen(level->GameResetedEvent(), [this] { Clear(); });
    }
}

void TrackDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TrackDataManager::FixedUpdate() { UpdateRecording(); }

// ---- recording ----------------------------------------------------------------

void TrackDataManager::UpdateRecording() {
    ICarLevel* level = ICarLevel::Instance;
    if (!level || !level->GetPlayerCar()) return;
    if (level->GetGameState() == GameState::Running) {
        // Samples on running steps 1, 2 and 3 after creation, then every third; never reset,
        // so a later run goes on where the cycle stood.
        if (frameCalc <= 0) {
            if (!isRecording) StartRecording();
            RecordData();
            oneMore = true;
        }
        // From 0 the counter goes to 1, 2 and back to 0, which gives one sample in three running
        // steps.
        if (++frameCalc > 2) frameCalc = 0;
    } else if (level->GetGameResult() != GameResult::Victory) {
        // A defeat keeps the recording open with one more sample: a revive goes on with it.
        if (isRecording && oneMore) {
            // The next running sample sets it again, so a stop adds one sample however many steps
            // it lasts. isRecording stays true, which keeps StartRecording from clearing the drive
            // after a revive.
            oneMore = false;
            RecordData();
        }
    } else if (isRecording) {
        // The closing sample comes before the stop because StopRecording copies record into the
        // saved drive.
        RecordData();
        StopRecording();
    }
}

void TrackDataManager::StartRecording() {
    record.clear();
    isRecording = true;
}

void TrackDataManager::RecordData() {
    ICarLevel* level = ICarLevel::Instance;
    const CarController* car = level ? level->GetPlayerCar() : nullptr;
    // At MaxSamples further samples are dropped; those already recorded stay and can still be
    // saved.
    if (!car || record.size() >= MaxSamples) return;
    const Vector3 position = car->Position();
    const float yaw = car->currentYRotation;
    const bool curved = ILevelPath::Instance && ILevelPath::Instance->IsCurvedLevel();
    const Quaternion turn = Quaternion::Euler(0.0f, yaw, 0.0f);
    // On a curved level the direction of travel turns with the car's yaw. On a straight one it is
    // fixed along right(), and forward() becomes the axis to its side.
    const Vector3 travel = curved ? turn * Vector3::forward() : Vector3::right();
    const Vector3 sideways = curved ? turn * Vector3::right() : Vector3::forward();
    TrackDataPoint p;
    p.Time = level->GetGameTime();
    p.X = position.x;
    p.Y = position.y;
    p.Z = position.z;
    // The car's pitch, measured about the sideways axis: 0 while the nose points along the
    // direction of travel. Yaw is kept apart in AngleY.
    p.AngleX = Vector3::SignedAngle(car->Forward(), travel, sideways);
    p.AngleY = yaw;
    p.Gas = car->IsGasDown();
    p.Brake = car->IsBrakeDown();
    p.FlipF = car->IsFlipForwardDown();
    p.FlipB = car->IsFlipBackwardDown();
    record.push_back(p);
}

void TrackDataManager::StopRecording() {
    if (!isRecording) return;
    // Cleared first, so each return below also ends the recording and the run is just not saved.
    isRecording = false;
    ICarLevel* level = ICarLevel::Instance;
    if (!level) return;
    const float time = level->GetGameTime();
    if (time > MaxDriveSeconds || time > MaxTargetFactor * level->GetTargetTime()) return;
    if (level->GetGameResult() != GameResult::Victory || !level->GetShouldSaveGhost()) return;
    TrackData data;
    data.TrackVersion = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelVersionNumber() : 0;
    // Copied, not moved, so record keeps the storage reserved in Awake for the next run.
    data.Data = record;
    data.Time = time;
    data.Car = CarDataManager::CurrentCar();
    if (CarDataManager::Instance) data.CarParts = CarDataManager::Instance->CurrentCarParts();
    if (PlayfabDataManager::Instance) {
        data.Name = PlayfabDataManager::Instance->PlayerName();
        data.Flag = PlayfabDataManager::Instance->Flag;
    }
    SaveTrackData(data);
}

void TrackDataManager::Clear() {
    isRecording = false;
    record.clear();
}

// ---- files --------------------------------------------------------------------

std::string TrackDataManager::FolderPath() const { return Pellawin::MyUtils::DriversFolder(); }

std::string TrackDataManager::FileName() const {
    const LevelDataManager* levels = LevelDataManager::Instance;
    // Version and index are part of the name, so a new level version looks for a new file and does
    // not pick up a drive made on the old one.
    return FileNameFor(PlayfabLoginManager::PlayfabID, levels ? levels->GetLevelVersionNumber() : 0,
                       levels ? levels->GetIndex() : 0);
}

std::string TrackDataManager::FileNameFor(std::string_view playerId, int levelVersion, int levelIndex) {
    // The id is part of a path: anything but a plain token would reach outside the folder.
    bool plain = true;
    // The cast is needed because isalnum is undefined for a negative char. Id AB-1 with version 3
    // and index 7 gives AB-1_3_7; an id such as a/b gives _3_7, as an empty one does.
    for (const char c : playerId) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
    if (!plain) MyLog::Warn("Ghost file name: the player id is not a plain token and is left out");
    return std::string(plain ? playerId : std::string_view()) + "_" + std::to_string(levelVersion) + "_" +
           std::to_string(levelIndex);
}

std::string TrackDataManager::FilePath() const {
    return (std::filesystem::path(FolderPath()) / (FileName() + (m_RWByBinary ? "" : ".json"))).string();
}

bool TrackDataManager::SaveTrackData(const TrackData& data) {
    std::error_code ec;
    std::filesystem::create_directories(FolderPath(), ec);
    if (ec) {
        MyLog::Warn("Ghost folder " + FolderPath() + " not made: " + ec.message());
        return false;
    }
    std::string bytes;
    std::string error;
    if (m_RWByBinary) {
        if (!TrackDataFile::WriteBinary(data, bytes, error)) {
            MyLog::Warn("Ghost drive not written: " + error);
            return false;
        }
    } else {
        bytes = TrackDataFile::WriteJson(data);
    }
    const std::string path = FilePath();
    // A power cut may bring back the previous ghost, never a torn one; the next record writes it again.
    if (!engine::AtomicFile::Write(path, bytes, error, engine::AtomicFile::Durability::Replace)) {
        MyLog::Warn("Ghost file " + path + " not written, the old one stays: " + error);
        return false;
    }
    if (!m_RWByBinary) MyLog::Info("保存成功!");
    // Reached only once the file is written; each failure above returns before it.
    Demo::MyEventUtils::SaveFakeEventData(data);
    return true;
}

std::optional<TrackData> TrackDataManager::LoadTrackData() {
    const std::string path = FilePath();
    std::string bytes;
    std::string error;
    const auto status = engine::AtomicFile::Read(path, TrackDataFile::MaxFileBytes, bytes, error);
    // A missing file is the normal state before the first saved run, so it gives no warning. A
    // failed read leaves the file in place, since it says nothing about the content.
    if (status == engine::AtomicFile::ReadStatus::Missing) return std::nullopt;
    if (status == engine::AtomicFile::ReadStatus::Failed) {
        MyLog::Warn("Ghost file " + path + " not read: " + error);
        return std::nullopt;
    }
    std::optional<TrackData> drive;
    if (status == engine::AtomicFile::ReadStatus::TooLarge) {
        error = "larger than " + std::to_string(TrackDataFile::MaxFileBytes) + " bytes";
    } else {
        drive = m_RWByBinary ? TrackDataFile::ReadBinary(bytes, error) : TrackDataFile::ReadJson(bytes, error);
        // A drive that parses but cannot be played is treated like a damaged file, and error
        // carries the reason into the warning below.
        if (drive && !IsPlayable(*drive, error)) drive.reset();
    }
    if (!drive) {
        // Kept aside, never written over: the next won run writes a new file.
        std::string moveError;
        const auto aside = engine::AtomicFile::MoveAside(path, "damaged", moveError);
        MyLog::Warn("Ghost file " + path + " is damaged (" + error + "); " +
                    (aside.empty() ? "could not move it aside: " + moveError : "moved to " + aside.string()));
    }
    return drive;
}

bool TrackDataManager::IsPlayable(const TrackData& drive, std::string& why) {
    if (drive.Data.empty()) {
        why = "the drive has no samples";
        return false;
    }
    // Starts below any finite time, so the first sample passes the order check. Equal times are
    // allowed: 0.02, 0.02, 0.04 passes, 0.04, 0.02 does not.
    float previous = -INFINITY;
    for (const TrackDataPoint& p : drive.Data) {
        for (const float v : {p.Time, p.X, p.Y, p.Z, p.AngleX, p.AngleY}) {
            // Has to come before the order check: a comparison with NaN is false, so such a time
            // would slip through it.
            if (!std::isfinite(v)) {
                why = "a sample holds a value that is not a number";
                return false;
            }
        }
        if (p.Time < previous) {
            why = "the samples are not in time order";
            return false;
        }
        previous = p.Time;
    }
    // After the loop previous is the last and largest sample time. The drive's own Time field
    // plays no part here.
    if (previous > MaxPlayableSeconds) {
        why = "the drive lasts " + std::to_string(previous) + " s";
        return false;
    }
    return true;
}

// ---- the level's ghost --------------------------------------------------------

void TrackDataManager::LoadGhostData(bool isEvent) {
    // Reset first, so an early return reports no drive.
    GhostDriveFound = false;
    // Preparing the level again (an event race prepares it twice) must not leave two ghosts.
    if (engine::GameObject* old = ghostCar.Get()) {
        old->SetActive(false);
        engine::World::Current().Destroy(old);
    }
    ghostCar = nullptr;
    std::optional<TrackData> drive;
    if (isEvent) {
        const int index = LevelDataManager::Instance ? LevelDataManager::Instance->GetIndex() : 0;
        const std::string text = IDailyEvent::Instance ? IDailyEvent::Instance->GetReplay(index) : std::string();
        if (text.empty()) return;
        if (const auto compressed = TrackDataCompressed::FromJson(text)) drive = compressed->GetDecompressed();
        std::string why;
        // LoadTrackData makes this check itself; a drive from an event text has to get it here.
        if (drive && !IsPlayable(*drive, why)) {
            MyLog::Warn("Event ghost of level " + std::to_string(index) + ": " + why);
            drive.reset();
        }
    } else {
        drive = LoadTrackData();
    }
    // Tells that a drive was found, not that a car exists: without a template it stays true while
    // ghostCar is null.
    GhostDriveFound = drive.has_value();
    if (!drive) return;

    const engine::Template* ghostTemplate = GhostCarTemplate.Get();
    if (!ghostTemplate || !ghostTemplate->Root()) {
        MyLog::Warn("No ghost car template: the ghost is not shown");
        return;
    }
    ILevelRun* level = ILevelRun::Instance;
    engine::GameObject* root = level ? level->LevelTransform() : nullptr;
    engine::GameObject* ghost =
        engine::World::Current().Instantiate(*ghostTemplate, root ? &root->transform() : nullptr);
    if (!ghost) return;
    ghostCar = ghost;
    // The drive is moved into the controller, so it must not be read after this call.
    if (GhostCarController* controller = ghost->GetComponentInChildren<GhostCarController>(true))
        controller->Initialize(std::move(*drive), false, isEvent);
    ghost->SetActive(false);
}

void TrackDataManager::SpawnGhostCar() {
    // Without a ghost this does nothing, so a caller need not look at GhostDriveFound first.
    if (engine::GameObject* ghost = ghostCar.Get()) ghost->SetActive(true);
}

GhostCarController* TrackDataManager::Ghost() const {
    const engine::GameObject* ghost = ghostCar.Get();
    return ghost ? ghost->GetComponentInChildren<GhostCarController>(true) : nullptr;
}
