// The daily events' ghosts: drives each event level headless with scripted
// runs of graded quality (the level check's good run, then the same run with
// the gas let off for a while on the way), keeps what the game's ghost recorder
// saved of every won run, and writes resources/top/{g}.json: the drives from the
// slowest to the fastest, with our drivers' names, flags and cars.
//
//   sidestunt_event_ghosts [--resources DIR] [--level INDEX]...   write the files
//   sidestunt_event_ghosts --check [--resources DIR]               verify them
//
// --check refuses (exit 1, naming the level) a missing or unreadable file, fewer
// than three ghosts, ghosts not ordered slowest first, one that does not decode,
// or one whose drive does not reach the goal within 0.1 s of its time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Car.h"
#include "core/LevelData.h"
#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/runtime/Log.h"
#include "tools/levelcheck/DriveScript.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"
#include "vehicles/TrackData.h"
#include "vehicles/TrackDataCompressed.h"
#include "vehicles/TrackDataFile.h"

namespace {

// The event levels (level indexes) in schedule order; the game's list.
const int kEventLevels[] = {0, 1, 2, 4, 5, 8, 12, 67, 70, 14, 65, 17, 19, 66, 20, 23, 24, 25, 30, 33, 72, 36, 38, 40};
constexpr std::size_t kMinGhosts = 3;
constexpr std::size_t kMaxGhosts = 4;
constexpr float kGoalTolerance = 0.1f;

struct Driver {
    const char* name;
    const char* flag;
    Car car;
};
// Our drivers, the easiest first, each in a four-wheeled car: the cards' car pictures are taken of one.
const Driver kDrivers[] = {{"Aino", "FI", Car::Impala},
                           {"Veikko", "SE", Car::Pickup},
                           {"Lumi", "NO", Car::Charger},
                           {"Otso", "EE", Car::Viper}};

int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "sidestunt_event_ghosts: %s\nusage: sidestunt_event_ghosts [--check] [--resources DIR] "
                 "[--level INDEX]...\n",
                 message.c_str());
    return 2;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::string text;
    std::string error;
    if (!engine::Resources::ReadFile(path, text, error)) return std::nullopt;
    return text;
}

/// The goal's position in its level scene (the level root stands at the origin).
std::optional<std::array<float, 3>> GoalOf(const std::string& resources, const std::string& scene) {
    const auto text = ReadText(std::filesystem::path(resources) / "scenes" / (scene + ".json"));
    if (!text) return std::nullopt;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("objects")) return std::nullopt;
    for (const auto& o : doc["objects"]) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "Goal" && o.contains("position")) {
                const auto& p = o["position"];
                return std::array<float, 3>{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
            }
        }
    }
    return std::nullopt;
}

/// The base script with the gas let off (all released) from `from` for `seconds`,
/// then back to what the base script holds then.
std::string Coasting(const DriveScript& base, float from, float seconds) {
    std::ostringstream out;
    auto step = [&](float t, const DriveScript::Step& s) {
        if (out.tellp() > 0) out << ";";
        out << t << ":";
        std::string keys;
        if (s.gas) keys += "gas";
        if (s.brake) keys += std::string(keys.empty() ? "" : "+") + "brake";
        if (s.flipForward) keys += std::string(keys.empty() ? "" : "+") + "flipf";
        if (s.flipBackward) keys += std::string(keys.empty() ? "" : "+") + "flipb";
        out << (keys.empty() ? "none" : keys);
    };
    const float to = from + seconds;
    bool coasted = false;
    for (const DriveScript::Step& s : base.Steps()) {
        if (!coasted && s.time >= from) {
            step(from, DriveScript::Step{});
            step(to, base.At(to));
            coasted = true;
        }
        if (s.time < from || s.time > to) step(s.time, s);
    }
    if (!coasted) {
        step(from, DriveScript::Step{});
        step(to, base.At(to));
    }
    return out.str();
}

/// The drive the game's recorder kept of a won run, from the run's data folder.
std::optional<TrackData> KeptDrive(const std::string& dataDir) {
    std::error_code ec;
    const std::filesystem::path drives = std::filesystem::path(dataDir) / "Drives";
    for (const auto& entry : std::filesystem::directory_iterator(drives, ec)) {
        const auto bytes = ReadText(entry.path());
        if (!bytes) continue;
        std::string error;
        if (auto drive = TrackDataFile::ReadBinary(*bytes, error)) return drive;
        if (auto drive = TrackDataFile::ReadJson(*bytes, error)) return drive;
    }
    return std::nullopt;
}

/// Whether the drive reaches the goal within the tolerance of its time; `why` says what failed.
bool ReachesGoal(const TrackData& drive, const std::array<float, 3>& goal, std::string& why) {
    if (drive.Data.empty()) {
        why = "no samples";
        return false;
    }
    // The first sample at or past the goal line, along the level's last direction.
    const TrackDataPoint& last = drive.Data.back();
    const TrackDataPoint& before = drive.Data[drive.Data.size() > 1 ? drive.Data.size() - 2 : 0];
    const float dx = last.X - before.X;
    const float dz = last.Z - before.Z;
    const float len = std::hypot(dx, dz);
    const float ux = len > 0 ? dx / len : 1.f;
    const float uz = len > 0 ? dz / len : 0.f;
    for (const TrackDataPoint& p : drive.Data) {
        const float along = (p.X - goal[0]) * ux + (p.Z - goal[2]) * uz;
        const float side = std::abs(-(p.X - goal[0]) * uz + (p.Z - goal[2]) * ux);
        if (along >= -3.f && side < 10.f) {
            if (std::abs(p.Time - drive.Time) <= kGoalTolerance) return true;
            char text[128];
            std::snprintf(text, sizeof text, "at the goal at %.3f s, its time is %.3f s", p.Time, drive.Time);
            why = text;
            return false;
        }
    }
    why = "never reaches the goal";
    return false;
}

struct Level {
    int index = 0;
    int gon = 0;
    std::string scene;
};

std::optional<Level> Find(const std::vector<LevelData>& table, int index) {
    for (const LevelData& row : table) {
        if (row.Index != index) continue;
        Level l;
        l.index = index;
        l.gon = row.GlobalOrderNumber;
        l.scene = std::to_string(index >= 10000 ? row.SceneNumber : index);
        return l;
    }
    return std::nullopt;
}

int Check(const std::string& resources, const std::vector<LevelData>& table) {
    int bad = 0;
    for (int index : kEventLevels) {
        auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "event level %d: %s\n", index, what.c_str());
            ++bad;
        };
        const std::optional<Level> level = Find(table, index);
        if (!level) {
            fail("not in the level table");
            continue;
        }
        const auto goal = GoalOf(resources, level->scene);
        const auto text = ReadText(std::filesystem::path(resources) / "top" / (std::to_string(level->gon) + ".json"));
        if (!goal || !text) {
            fail(goal ? "no ghost file top/" + std::to_string(level->gon) : "no goal in its scene");
            continue;
        }
        const nlohmann::json entries = nlohmann::json::parse(*text, nullptr, false);
        if (!entries.is_array() || entries.size() < kMinGhosts) {
            fail("fewer than three ghosts");
            continue;
        }
        float previous = 1e9f;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const nlohmann::json& e = entries[k];
            if (!e.is_object() || e.value("globalNumber", -1) != level->gon || !e.contains("compressData")) {
                fail("entry " + std::to_string(k) + " is not a ghost of this level");
                continue;
            }
            const auto ghost = TrackDataCompressed::FromJson(e["compressData"].dump());
            const auto drive = ghost ? ghost->GetDecompressed() : std::nullopt;
            if (!drive) {
                fail("entry " + std::to_string(k) + " does not decode");
                continue;
            }
            if (!(drive->Time < previous)) fail("entry " + std::to_string(k) + " is not faster than the one before");
            previous = drive->Time;
            std::string why;
            if (!ReachesGoal(*drive, *goal, why)) fail("entry " + std::to_string(k) + ": " + why);
        }
    }
    if (bad == 0) std::printf("%zu event levels, every ghost file sound\n", std::size(kEventLevels));
    return bad == 0 ? 0 : 1;
}

int Make(const std::string& resources, const std::vector<LevelData>& table, const ScriptBook& book,
         const std::vector<int>& only) {
    const std::string stem =
        (std::filesystem::temp_directory_path() / ("sidestunt-ghosts-" + std::to_string(getpid()) + "-")).string();
    int failures = 0;
    int run = 0;
    for (int index : kEventLevels) {
        if (!only.empty() && std::find(only.begin(), only.end(), index) == only.end()) continue;
        const std::optional<Level> level = Find(table, index);
        const std::string* text = book.Text(index);
        const DriveScript* base = book.Find(index);
        const auto goal = level ? GoalOf(resources, level->scene) : std::nullopt;
        if (!level || !text || !base || !goal) {
            std::fprintf(stderr, "event level %d: no level, script or goal\n", index);
            ++failures;
            continue;
        }
        std::vector<std::string> scripts = {*text};
        // Coasting windows after the script's last change, each a little longer.
        const float after = base->Steps().empty() ? 0.f : base->Steps().back().time;
        const float from = std::max(after + 1.f, 5.f);
        for (float seconds : {1.0f, 2.5f, 4.5f, 6.5f, 1.8f, 3.5f}) {
            scripts.push_back(Coasting(*base, from, seconds));
            scripts.push_back(Coasting(*base, from + 2.f, seconds));
        }
        // Races against rivals leave little room: short lifts late in the run.
        for (float seconds : {0.3f, 0.5f, 0.7f, 0.9f}) scripts.push_back(Coasting(*base, from + 4.f, seconds));
        std::vector<TrackData> drives;
        for (const std::string& script : scripts) {
            if (drives.size() >= kMaxGhosts) break;
            LevelDrive::Options options;
            options.resourceDir = resources;
            options.dataDir = stem + std::to_string(run++);
            options.keepDataDir = true;
            // A few frames past the goal, for the recorder's save.
            options.afterVictorySeconds = 0.5;
            const LevelCheckReport::Level result = LevelDrive::Run(level->gon, &script, options);
            std::optional<TrackData> drive = result.finished ? KeptDrive(options.dataDir) : std::nullopt;
            std::error_code ec;
            std::filesystem::remove_all(options.dataDir, ec);
            std::string why;
            if (!drive || !ReachesGoal(*drive, *goal, why)) continue;
            // A drive apart from the others, so every band gets its own.
            const bool distinct = std::none_of(drives.begin(), drives.end(), [&](const TrackData& d) {
                return std::abs(d.Time - drive->Time) < 0.2f;
            });
            if (distinct) drives.push_back(std::move(*drive));
        }
        if (drives.size() < kMinGhosts) {
            std::fprintf(stderr, "event level %d: only %zu won drives\n", index, drives.size());
            ++failures;
            continue;
        }
        std::sort(drives.begin(), drives.end(), [](const TrackData& a, const TrackData& b) { return a.Time > b.Time; });
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t k = 0; k < drives.size(); ++k) {
            TrackData& d = drives[k];
            d.Name = kDrivers[k].name;
            d.Flag = kDrivers[k].flag;
            d.Car = kDrivers[k].car;
            d.CarParts = std::vector<int>{};
            const std::optional<TrackDataCompressed> c = d.GetCompressed();
            if (!c) continue;
            nlohmann::ordered_json e;
            e["globalNumber"] = level->gon;
            e["compressData"] = nlohmann::ordered_json::parse(c->ToJson());
            out.push_back(std::move(e));
        }
        const std::filesystem::path path =
            std::filesystem::path(resources) / "top" / (std::to_string(level->gon) + ".json");
        std::filesystem::create_directories(path.parent_path());
        const std::string tmp = path.string() + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary);
            f << out.dump(1) << "\n";
        }
        std::filesystem::rename(tmp, path);
        std::printf("event level %d (top/%d):", index, level->gon);
        for (const TrackData& d : drives) std::printf(" %.3f", d.Time);
        std::printf("\n");
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = SIDESTUNT_RESOURCE_DIR;
    bool check = false;
    std::vector<int> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--resources" || a == "--level") {
            if (i + 1 >= argc) return Usage(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--resources") {
                resources = v;
            } else {
                char* end = nullptr;
                const long index = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end || index < 0 || index > 100000) return Usage("--level needs a level index");
                only.push_back(static_cast<int>(index));
            }
        } else {
            return Usage("unknown option " + a);
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Resources::SetRoot(resources);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    if (table.empty()) return Usage("no level table under " + resources);
    if (check) return Check(resources, table);
    std::string error;
    const auto book = ScriptBook::Load(resources + "/levelcheck/scripts.json", error);
    if (!book) return Usage(error);
    return Make(resources, table, *book, only);
}
