/*
 * Turns a filled run report into one JSON text and puts it on disk. Write is the outer step: it
 * asks ToJson for the whole text, stores it in a temporary file and renames that over the target.
 * ToJson builds a single ordered object, so keys come out in the order the statements add them,
 * and the section writers each add their key to that same object. Absent data shows in two ways:
 * some sections are left out entirely, others are written as null, and readers have to tell the
 * two apart. Nothing here changes the report, so the text depends only on what was filled in
 * before.
 */
#include "app/RunReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"

namespace app {
namespace {

// Without a menu the key is not added at all, rather than set to null.
void WriteMenu(nlohmann::ordered_json& j, const std::optional<RunReport::MenuState>& menu) {
    if (!menu) return;
    nlohmann::ordered_json m;
    m["section"] = menu->section;
    m["previous"] = menu->previous;
    m["open"] = menu->open;
    m["selectedLevel"] = menu->selectedLevel;
    m["selectedCup"] = menu->selectedCup;
    // Starting from an explicit array makes a menu with no slots print [], since an untouched JSON
    // value would print null.
    m["slots"] = nlohmann::ordered_json::array();
    // A braced list whose items are all pairs starting with a string becomes an object, so each
    // slot is one object in the array.
    for (const RunReport::MenuState::Slot& s : menu->slots)
        m["slots"].push_back({{"slot", s.slot}, {"gon", s.gon}, {"open", s.open}, {"stars", s.stars}});
    m["store"] = {{"open", menu->storeOpen}, {"section", menu->storeSection}};
    m["music"] = menu->music;
    j["menu"] = m;
}

}  // namespace

// Leaves "server" out when no server state was taken, so a missing key differs from a section full
// of zeros.
void RunReport::WriteServer(nlohmann::ordered_json& j) const {
    if (!server) return;
    j["server"] = {{"login", server->login},       {"dataVersion", server->dataVersion}, {"uploads", server->uploads},
                   {"failures", server->failures}, {"restored", server->restored},       {"wiped", server->wiped}};
}

namespace {

// Builds the endless section as a value and leaves storing it to the caller. Distances along the
// road and durations keep three decimals, places and the drop keep one: 12.34567 becomes 12346
// after scaling and rounding, then 12.346.
nlohmann::ordered_json EndlessJson(const RunReport::EndlessState& e) {
    nlohmann::ordered_json o;
    o["distance"] = std::round(e.distance * 1e3) / 1e3;
    o["piecesCreated"] = e.piecesCreated;
    o["idle"] = e.idle;
    o["laid"] = e.laid;
    o["falling"] = e.falling;
    o["stretches"] = e.stretches;
    o["maxLaysPerFrame"] = e.maxLaysPerFrame;
    // The key stays even when no minimum was measured, as null, so that case cannot be taken for a
    // measured 0.
    o["minRoadAhead"] =
        e.minRoadAhead ? nlohmann::ordered_json(std::round(*e.minRoadAhead * 1e3) / 1e3) : nlohmann::ordered_json();
    o["longestStandstill"] = std::round(e.longestStandstill * 1e3) / 1e3;
    // Two plain numbers in braces make a JSON array, here [x, y].
    o["longestStandstillAt"] = {std::round(e.longestStandstillAt[0] * 10) / 10,
                                std::round(e.longestStandstillAt[1] * 10) / 10};
    o["longestFall"] = std::round(e.longestFall * 1e3) / 1e3;
    o["longestFallAt"] = {std::round(e.longestFallAt[0] * 10) / 10, std::round(e.longestFallAt[1] * 10) / 10};
    o["longestFallDrop"] = std::round(e.longestFallDrop * 10) / 10;
    o["deaths"] = nlohmann::ordered_json::object();
    // Assignment by key means that a reason listed twice would keep only its last count.
    for (const auto& [reason, count] : e.deaths) o["deaths"][reason] = count;
    o["roadSeed"] = e.roadSeed;
    // As hex text: a 64-bit number does not survive every JSON reader.
    char hash[17];
    // Sixteen zero-padded digits plus the terminator fill the 17-byte buffer exactly; 255 gives
    // 00000000000000ff. The cast matches the argument type that %llx expects.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.traceHash));
    o["traceHash"] = hash;
    o["deathBox"] = e.deathBox;
    o["failReason"] = e.failReason.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.failReason);
    o["points"] = e.points;
    o["multiplier"] = e.multiplier;
    o["set"] = e.set;
    o["lives"] = e.lives;
    o["revives"] = e.revives;
    o["biome"] = e.biome;
    o["best"] = e.best;
    return o;
}

}  // namespace
// Writes the section on every run, with null for the parts that a scene may lack, so its set of
// keys does not vary.
void RunReport::WriteEnvironment(nlohmann::ordered_json& j) const {
    const EnvironmentState& e = environment;
    // Multiplying by a double literal widens the float first, so the result is a double with clean
    // decimals: 0.1f scales to about 1000.00001, rounds to 1000 and prints as 0.1.
    auto round4 = [](float v) { return std::round(v * 1e4) / 1e4; };
    auto triple = [&](const std::array<float, 3>& v) {
        return nlohmann::ordered_json::array({round4(v[0]), round4(v[1]), round4(v[2])});
    };
    nlohmann::ordered_json o;
    o["fog"] = e.fog;
    o["fogMode"] = e.fogMode;
    o["fogColor"] = triple(e.fogColor);
    o["fogStart"] = round4(e.fogStart);
    o["fogEnd"] = round4(e.fogEnd);
    o["fogDensity"] = round4(e.fogDensity);
    o["background"] = e.background ? triple(*e.background) : nlohmann::ordered_json(nullptr);
    o["backdrop"] = e.backdrop ? triple(*e.backdrop) : nlohmann::ordered_json(nullptr);
    o["backdropOffset"] = round4(e.backdropOffset);
    // The test is for presence, not value, so an hour of 0 is still written as a number.
    o["timeOfDay"] = e.timeOfDay ? nlohmann::ordered_json(round4(*e.timeOfDay)) : nlohmann::ordered_json(nullptr);
    o["skyBlend"] = round4(e.skyBlend);
    o["sunAngle"] = round4(e.sunAngle);
    o["camera"] = e.camera;
    o["liveCamera"] = e.liveCamera;
    j["environment"] = o;
}

void RunReport::WriteDebug(nlohmann::ordered_json& j) const {
    j["debug"] = {{"enabled", debug.enabled},
                  {"tools", debug.tools},
                  {"fpsOverlay", debug.fpsOverlay},
                  {"logLines", debug.logLines},
                  {"screenshotNumber", debug.screenshotNumber}};
}

// An empty code is a present value and stays "", because only the optional's own state selects
// null.
void RunReport::WriteCountryCode(nlohmann::ordered_json& j) const {
    j["countryCode"] = countryCode ? nlohmann::ordered_json(*countryCode) : nlohmann::ordered_json(nullptr);
}

std::string RunReport::ToJson() const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    // Microseconds are plenty and keep 120 frames of 1/60 s at exactly 2.
    j["gameTime"] = std::round(gameTime * 1e6) / 1e6;
    j["scenes"] = scenes;
    j["firstStart"] = firstStart;
    // This has to read the member before the lambda below takes the name level for the rest of the
    // function.
    j["level"] = level.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(level);
    if (!failedLevel.empty()) j["levelLoadFailed"] = {{"scene", failedLevel}, {"error", levelError}};
    // One converter serves both the state at exit and the finished runs, so their entries have the
    // same keys and rounding.
    auto level = [](const LevelState& l) {
        nlohmann::ordered_json o;
        o["state"] = l.state;
        o["result"] = l.result;
        o["stars"] = l.stars;
        o["time"] = std::round(l.time * 1e4) / 1e4;
        o["coins"] = l.coins;
        o["place"] = l.place;
        o["newRecord"] = l.newRecord;
        // Any negative record is written as exactly -1, while a real one keeps four decimals:
        // 61.23456 becomes 61.2346.
        o["record"] = l.record < 0 ? -1.0 : std::round(l.record * 1e4) / 1e4;
        o["keys"] = l.keys;
        o["failReason"] = l.failReason.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(l.failReason);
        return o;
    };
    if (levelState) j["levelState"] = level(*levelState);
    // The array is made before the loop so that a process without a finished run prints [].
    j["results"] = nlohmann::ordered_json::array();
    for (const LevelState& r : results) j["results"].push_back(level(r));
    if (car) {
        nlohmann::ordered_json c;
        c["position"] = {std::round(car->x * 1e3) / 1e3, std::round(car->y * 1e3) / 1e3,
                         std::round(car->z * 1e3) / 1e3};
        c["model"] = car->model;
        c["speedKmh"] = std::round(car->speedKmh * 100) / 100;
        c["flips"] = car->flips;
        c["landings"] = car->landings;
        c["deaths"] = car->deaths;
        c["respawns"] = car->respawns;
        // Inside the car, viewport, parts, engine and driver are optional keys that are left out
        // when absent, while tuning is written for every car.
        if (car->viewport)
            c["viewport"] = {std::round(car->viewport->first * 1e4) / 1e4,
                             std::round(car->viewport->second * 1e4) / 1e4};
        if (!car->parts.empty()) {
            // The names pair with the part indexes by position, so their order must follow the
            // order in which the parts are stored.
            static constexpr const char* kKinds[] = {"engine", "paintjob",     "spoiler",     "exhaust",
                                                     "tire",   "hoodOrnament", "frontBumper", "accessories"};
            // This is the plain json type, which sorts its keys, so the parts print alphabetically
            // and not in kind order.
            nlohmann::json parts = nlohmann::json::object();
            // The loop stops at the shorter list: three parts give engine, paintjob and spoiler,
            // and entries beyond the eight names are dropped.
            for (std::size_t i = 0; i < car->parts.size() && i < std::size(kKinds); ++i)
                parts[kKinds[i]] = car->parts[i];
            c["parts"] = parts;
        }
        if (car->engine) {
            nlohmann::json times = nlohmann::json::array();
            for (const double t : car->engine->shiftTimes) times.push_back(std::round(t * 1e4) / 1e4);
            c["engine"] = {{"rpm", std::round(car->engine->rpm)},
                           {"gear", car->engine->gear},
                           {"topGear", car->engine->topGear},
                           {"shifts", car->engine->shifts},
                           {"shiftTimes", times}};
        }
        if (car->driver)
            c["driver"] = {{"lean", std::round(car->driver->lean * 1e3) / 1e3},
                           {"tilt", std::round(car->driver->tilt * 100) / 100}};
        c["tuning"] = {{"engineForce", std::round(car->tuning.engineForce * 1e3) / 1e3},
                       {"flipTorque", std::round(car->tuning.flipTorque * 1e3) / 1e3},
                       {"topSpeed", std::round(car->tuning.topSpeed * 1e3) / 1e3}};
        j["car"] = c;
    }
    // Tied to the level state, so an empty array means a level without such cars, and missing keys
    // mean there was no level state.
    if (levelState) {
        nlohmann::ordered_json cars = nlohmann::ordered_json::array();
        for (const ComputerCar& c : computerCars) {
            nlohmann::ordered_json o;
            o["name"] = c.name;
            o["model"] = c.model;
            o["kind"] = c.kind;
            o["woken"] = c.woken;
            o["alive"] = c.alive;
            o["inGoal"] = c.inGoal;
            o["place"] = c.place;
            o["time"] = std::round(c.time * 1e4) / 1e4;
            o["laneChanges"] = c.laneChanges;
            o["sideRoad"] = c.sideRoad;
            o["ramming"] = c.ramming;
            o["position"] = {std::round(c.position[0] * 1e3) / 1e3, std::round(c.position[1] * 1e3) / 1e3,
                             std::round(c.position[2] * 1e3) / 1e3};
            cars.push_back(o);
        }
        j["computerCars"] = cars;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        // The time is already display text here and is passed on unrounded.
        for (const auto& [name, time] : standings) rows.push_back({{"name", name}, {"time", time}});
        j["standings"] = rows;
    }
    if (hazards) {
        const HazardState& h = *hazards;
        j["hazards"] = {{"breakables", h.breakables},
                        {"broken", h.broken},
                        {"loosePieces", h.loosePieces},
                        {"barrels", h.barrels},
                        {"barrelsHit", h.barrelsHit},
                        {"squeezers", h.squeezers},
                        {"squeezersClosed", h.squeezersClosed},
                        {"crushedBodies", h.crushedBodies},
                        {"rollers", h.rollers},
                        {"rollerBodies", h.rollerBodies},
                        {"sparksShown", h.sparksShown},
                        {"explosives", h.explosives},
                        {"explosivesGone", h.explosivesGone},
                        {"crushables", h.crushables},
                        {"flattened", h.flattened}};
    }
    if (garage) {
        // This assignment replaces the whole "garage" value, so the keys added one by one below
        // must come after it.
        j["garage"] = {{"open", garage->open},
                       {"state", garage->state},
                       {"shownCar", garage->shownCar},
                       {"savedCar", garage->savedCar},
                       {"ownedCars", garage->ownedCars},
                       {"price", garage->price},
                       {"currency", garage->currency},
                       {"keyNotice", garage->keyNotice},
                       {"keyNoticeText", garage->keyNoticeText},
                       {"upgradeLevel", garage->upgradeLevel},
                       {"coins", garage->coins},
                       {"gems", garage->gems}};
        nlohmann::ordered_json parts = nlohmann::ordered_json::object();
        for (const auto& [kind, index] : garage->parts) parts[kind] = index;
        j["garage"]["view"] = garage->view;
        j["garage"]["parts"] = parts;
        j["garage"]["paintJob"] = garage->paintJob;
        j["garage"]["seriesProgress"] = garage->seriesProgress;
        j["garage"]["upgradesGranted"] = garage->upgradesGranted;
    }
    if (testDrive) {
        j["testDrive"] = {{"on", testDrive->on},
                          {"car", testDrive->car},
                          {"paintJob", testDrive->paintJob},
                          {"counter", testDrive->counter},
                          {"nextOffer", testDrive->nextOffer}};
    }
    // Position and viewport are left out when the ghost has none, not written as null.
    if (ghost) {
        nlohmann::ordered_json g;
        g["found"] = ghost->found;
        g["shown"] = ghost->shown;
        g["samples"] = ghost->samples;
        if (ghost->position) {
            const auto& p = *ghost->position;
            g["position"] = {std::round(p[0] * 1e3) / 1e3, std::round(p[1] * 1e3) / 1e3, std::round(p[2] * 1e3) / 1e3};
        }
        if (ghost->viewport)
            g["viewport"] = {std::round(ghost->viewport->first * 1e4) / 1e4,
                             std::round(ghost->viewport->second * 1e4) / 1e4};
        j["ghost"] = g;
    }
    j["frameRate"] = std::round(frameRate * 10) / 10;
    j["drawCalls"] = drawCalls;
    j["dialogs"] = dialogs;
    j["dialogTexts"] = dialogTexts;
    // The order of these calls sets the order of the sections; the server and menu writers may add
    // nothing.
    WriteServer(j);
    if (endless) j["endless"] = EndlessJson(*endless);
    WriteMenu(j, menu);
    WriteEnvironment(j);
    WriteDebug(j);
    WriteCountryCode(j);
    // These four are ready-made JSON values copied as they are; one that was never filled is null
    // and prints so.
    j["profile"] = profile;
    j["dailyTasks"] = dailyTasks;
    j["cup"] = cup;
    j["endlessBoard"] = endlessBoard;
    if (event) {
        nlohmann::ordered_json e;
        e["eventId"] = event->eventId;
        e["levels"] = event->levels;
        e["raceOn"] = event->raceOn;
        e["matchId"] = event->matchId;
        e["cards"] = nlohmann::ordered_json::array();
        for (const EventState::Card& c : event->cards)
            e["cards"].push_back({{"level", c.level},
                                  {"attempts", c.attempts},
                                  {"hasWon", c.hasWon},
                                  {"bestTime", std::round(c.bestTime * 1000) / 1000},
                                  {"ghostTime", std::round(c.ghostTime * 1000) / 1000},
                                  {"clickable", c.clickable},
                                  {"rank", c.rank}});
        j["event"] = e;
    }
    // Indents by two spaces. With its default settings dump throws on a string that is not valid
    // UTF-8, so texts put into the report must be UTF-8.
    return j.dump(2) + "\n";
}

// The temporary file sits beside the target, which keeps the rename within one directory, and the
// target is not touched until the full text has been written.
bool RunReport::Write(const std::string& path) const {
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename. Binary mode keeps line ends as
        // written, and truncation drops any leftover from an earlier run.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        // Flushing first brings out errors still hidden in the buffer; a failed open also shows in
        // the check below, as the output is then skipped.
        out.flush();
        if (!out) {
            engine::Log::Error("Cannot write the report to " + temp);
            return false;
        }
    }
    std::error_code ec;
    // The error-code form reports failure without throwing.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("Cannot write the report to " + path + ": " + ec.message());
        // Removal reuses ec, so the rename's message has to be logged before this.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace app
