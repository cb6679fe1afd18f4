// Recording runs and keeping them as ghost files: the sampling cycle, the
// extra sample after a defeat, keep and drop, file names, atomic writes and
// damaged files.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/TempDataFolder.h"
#include "level/LevelFixture.h"
#include "vehicles/TrackDataFile.h"
#include "vehicles/TrackDataManager.h"

namespace {

namespace fs = std::filesystem;

class TrackDataManagerTest : public leveltest::LevelFixture {
protected:
    // The car has to be marked as the player's before the first frame, because that is when it
    // registers with the level. The target of 80 s puts the 1.5 x limit at 120 s, so the wins at
    // 30 s and 35 s in these tests are well inside it.
    void SetUp() override {
        ghosts = engine::GameObject::Create("Ghosts")->AddComponent<TrackDataManager>();
        engine::GameObject* o = engine::GameObject::Create("Player");
        car = o->AddComponent<CarController>();
        car->IsPlayer = true;
        Frames(1);  // the car registers, the manager listens to the level
        ASSERT_EQ(level->PlayerCar.Get(), car);
        level->targetTimeInLevel = 80;
    }

    /// One physics step of the manager in the given state; the clock advances while running.
    void Step(GameState state, GameResult result = GameResult::Tie) {
        level->gameState = state;
        level->gameResult = result;
        // The clock moves before the manager is updated, so a sample sees the new time. A game
        // over step leaves the clock alone, which lets Win() end a run at an exact time.
        if (state == GameState::Running) level->GameTime += 0.02f;
        // Called directly rather than through a frame, so one Step is one update of the recorder.
        ghosts->UpdateRecording();
    }
    /// Running steps (from 1) on which a sample was taken.
    std::vector<int> RunSteps(int steps) {
        std::vector<int> sampled;
        for (int i = 1; i <= steps; ++i) {
            // A sample shows as growth of the record. Steps are counted from 1 in each call, while
            // the recorder's own cycle runs on from one call to the next.
            const std::size_t before = ghosts->Record().size();
            Step(GameState::Running);
            if (ghosts->Record().size() > before) sampled.push_back(i);
        }
        return sampled;
    }
    /// The run ends in a victory at `time`; `save` is what the level's record check said.
    void Win(float time, bool save = true) {
        // Time and save flag have to be in place before the step, since the manager decides about
        // the drive during that step.
        level->GameTime = time;
        level->ShouldSaveGhost = save;
        Step(GameState::GameOver, GameResult::Victory);
    }
    fs::path File() const { return fs::path(ghosts->FolderPath()) / ghosts->FileName(); }

    // As a member it is constructed before SetUp runs, so the temporary folder is in place when
    // the manager is created.
    engine::test::TempDataFolder data;
    TrackDataManager* ghosts = nullptr;
    CarController* car = nullptr;
};

TEST_F(TrackDataManagerTest, SamplesOnRunningSteps123ThenEveryThirdAndASecondRunCarriesTheCycleOn) {
    EXPECT_EQ(RunSteps(12), (std::vector<int>{1, 2, 3, 6, 9, 12}));
    EXPECT_TRUE(ghosts->IsRecording());
    level->OnRestart();
    EXPECT_FALSE(ghosts->IsRecording());
    EXPECT_TRUE(ghosts->Record().empty());
    // The cycle stood one step past a sample: the next run's first sample is its third step.
    EXPECT_EQ(RunSteps(9), (std::vector<int>{3, 6, 9}));
}

TEST_F(TrackDataManagerTest, ADefeatTakesOneMoreSampleAndARestartThenSavesNothing) {
    RunSteps(6);
    const std::size_t taken = ghosts->Record().size();
    Step(GameState::GameOver, GameResult::Defeat);
    Step(GameState::GameOver, GameResult::Defeat);
    // Two defeat steps add one sample between them: the six running steps gave four (1, 2, 3 and
    // 6), and the record now holds five.
    EXPECT_EQ(ghosts->Record().size(), taken + 1);
    EXPECT_TRUE(ghosts->IsRecording());
    level->OnRestart();
    // No step ran after the restart, so there is nothing to save, even though the time is within
    // the limits and the save flag is set.
    Win(30);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(TrackDataManagerTest, AReviveThenAWonRecordSavesOneDriveThatJumpsToTheCheckpoint) {
    // Each stretch of the run gets its own X (40, 55, 20), so the saved samples tell which stretch
    // they came from.
    car->transform().SetPosition({40, 1, 0});
    RunSteps(3);
    car->transform().SetPosition({55, -3, 0});  // where it died
    Step(GameState::GameOver, GameResult::Defeat);
    car->transform().SetPosition({20, 1, 0});  // the checkpoint
    RunSteps(6);
    Win(30);
    ASSERT_TRUE(fs::exists(File()));
    std::string bytes, error;
    ASSERT_EQ(engine::AtomicFile::Read(File(), TrackDataFile::MaxFileBytes, bytes, error),
              engine::AtomicFile::ReadStatus::Ok);
    const auto drive = TrackDataFile::ReadBinary(bytes, error);
    ASSERT_TRUE(drive) << error;
    // Three samples before the death, one after it, two from the six steps after the revive (one
    // in three) and one on the victory step.
    ASSERT_EQ(drive->Data.size(), 3u + 1u + 2u + 1u);
    EXPECT_EQ(drive->Data[2].X, 40);
    EXPECT_EQ(drive->Data[3].X, 55) << "the sample after the death";
    EXPECT_EQ(drive->Data[4].X, 20) << "the revive goes on in the same drive";
    EXPECT_FLOAT_EQ(drive->Time, 30);
    // Equal times are allowed because the clock stands still on the defeat step, so the sample
    // after the death can carry the same time as the one before it.
    for (std::size_t i = 1; i < drive->Data.size(); ++i) EXPECT_GE(drive->Data[i].Time, drive->Data[i - 1].Time);
}

TEST_F(TrackDataManagerTest, KeepsAWonDriveWithinTheTimeLimitsOnly) {
    // Each refused row breaks one limit alone: with a target of 200 the 1.5 x limit is 300 s, so
    // 120.01 s fails only the 120 s limit, while 60.01 s is far below 120 s and fails only 1.5 x
    // 40.
    const struct {
        float time, target;
        bool kept;
    } cases[] = {
        {120.0f, 80, true},     // neither over 120 s nor over 1.5 x 80
        {120.01f, 200, false},  // over 120 s
        {60.0f, 40, true},      // exactly 1.5 x the target
        {60.01f, 40, false},    // over 1.5 x the target
        {10.0f, 0, false},      // a target of 0 drops every drive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The rows share one file name, so a drive kept by an earlier row would pass for this
        // row's. Removing a file that does not exist is no error.
        fs::remove(File());
        level->targetTimeInLevel = c.target;
        // With one sample in three steps, three steps give at least one wherever the cycle stands.
        RunSteps(3);
        Win(c.time);
        EXPECT_FALSE(ghosts->IsRecording());
        EXPECT_EQ(fs::exists(File()), c.kept);
    }
}

TEST_F(TrackDataManagerTest, AWonRunThatIsNoRecordLeavesTheFileUntouched) {
    RunSteps(3);
    Win(30);
    ASSERT_TRUE(fs::exists(File()));
    const auto before = fs::last_write_time(File());
    const auto size = fs::file_size(File());
    level->OnRestart();
    level->GameTime = 0;
    RunSteps(9);
    // At 35 s the drive is within both time limits, so only the save flag can keep it from being
    // written.
    Win(35, false);
    EXPECT_EQ(fs::last_write_time(File()), before);
    EXPECT_EQ(fs::file_size(File()), size);
}

TEST_F(TrackDataManagerTest, FileNamesCarryTheLevelVersionAndIndexAndOnlyAPlainId) {
    EXPECT_EQ(TrackDataManager::FileNameFor("", 2, 15), "_2_15");
    EXPECT_EQ(TrackDataManager::FileNameFor("Ab-9", 2, 15), "Ab-9_2_15");
    // An id with a character that is not plain is dropped whole rather than trimmed, giving the
    // same name as no id at all. The name is joined to the folder path, where "../" would lead out
    // of the folder.
    EXPECT_EQ(TrackDataManager::FileNameFor("../x", 2, 15), "_2_15");
    EXPECT_EQ(TrackDataManager::FileNameFor("a/b", 1, 0), "_1_0");
    EXPECT_EQ(fs::path(ghosts->FolderPath()), data.Path() / "Drives");
}

// Samples lie 0.06 s apart and the drive's time equals that of the last one: three samples are at
// about 0.06, 0.12 and 0.18 s with X at ten times the time.
TrackData DriveOf(int samples) {
    TrackData d;
    d.Time = 0.06f * static_cast<float>(samples);
    for (int i = 0; i < samples; ++i) {
        const float t = 0.06f * static_cast<float>(i + 1);
        d.Data.push_back({t, t * 10, 1, 0, 0, 90});
    }
    return d;
}

TEST_F(TrackDataManagerTest, AShorterDriveOverALongerFileReadsBackAsTheNewOneInBothForms) {
    // Binary has to come first: the check that no .json file exists would fail once the JSON pass
    // had written one.
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "JSON");
        ghosts->m_RWByBinary = binary;
        // The long drive goes first, so that any of its bytes left behind the short one would
        // spoil the read.
        ASSERT_TRUE(ghosts->SaveTrackData(DriveOf(100)));
        ASSERT_TRUE(ghosts->SaveTrackData(DriveOf(3)));
        EXPECT_EQ(fs::exists(fs::path(ghosts->FolderPath()) / "_0_0.json"), !binary);
        const auto back = ghosts->LoadTrackData();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, DriveOf(3));
    }
}

TEST_F(TrackDataManagerTest, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(ghosts->SaveTrackData(DriveOf(5)));
    // Set only after the first save, so that the failure hits the second one.
    engine::AtomicFile::FailNextWriteAt(10);
    EXPECT_FALSE(ghosts->SaveTrackData(DriveOf(50)));
    const auto back = ghosts->LoadTrackData();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, DriveOf(5));
}

TEST_F(TrackDataManagerTest, ADamagedFileGivesNoGhostIsKeptAsideAndTheNextWonRunWritesANewOne) {
    // An ofstream does not create folders, and the test writes the damaged files itself before the
    // manager has saved anything.
    fs::create_directories(ghosts->FolderPath());
    std::string good;
    std::string error;
    ASSERT_TRUE(TrackDataFile::WriteBinary(DriveOf(20), good, error));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a ghost", "{\"Keys\":[]}"},
        {"too large", std::string(TrackDataFile::MaxFileBytes + 1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder so that the file set aside by the case before is not counted again.
        for (const auto& entry : fs::directory_iterator(ghosts->FolderPath())) fs::remove(entry.path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the manager opens it.
        std::ofstream(File(), std::ios::binary) << c.bytes;
        // Set to true first, so that finding it false afterwards shows the failed load cleared it.
        ghosts->GhostDriveFound = true;
        ghosts->LoadGhostData(false);
        EXPECT_FALSE(ghosts->GhostDriveFound);
        EXPECT_FALSE(ghosts->Ghost());
        EXPECT_FALSE(fs::exists(File()));
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(ghosts->FolderPath())) {
            // The comparison adds 1 for a name with the expected beginning and 0 otherwise;
            // whatever follows "damaged-" is left open.
            aside += entry.path().filename().string().starts_with(ghosts->FileName() + ".damaged-");
            EXPECT_EQ(fs::file_size(entry.path()), c.bytes.size()) << "kept as it was";
        }
        EXPECT_EQ(aside, 1);
    }
    // The last case has left no file under the ghost's name, so the drive loaded at the end can
    // only come from this run.
    level->GameTime = 0;
    RunSteps(3);
    Win(30);
    EXPECT_TRUE(ghosts->LoadTrackData());
}

}  // namespace
