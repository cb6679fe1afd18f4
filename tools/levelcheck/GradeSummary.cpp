#include "tools/levelcheck/GradeSummary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

const char* const kGradeNames[LevelGrade::Grades] = {"Beginner",   "Easy", "EasyMedium", "Medium",
                                                     "MediumHard", "Hard", "VeryHard",   "Extreme"};

/// Scene files and the level table stay far below this.
constexpr std::size_t kMaxFileBytes = 8u << 20;

double Round3(double v) { return std::round(v * 1000) / 1000; }

nlohmann::ordered_json Method() {
    nlohmann::ordered_json m;
    m["shiftStep"] = LevelGrade::ShiftStep;
    m["maxShift"] = LevelGrade::MaxShift;
    m["jitterSpread"] = LevelGrade::JitterSpread;
    m["gasLift"] = LevelGrade::GasLift;
    m["shakenRuns"] = LevelGrade::ShakenRuns;
    m["seed"] = LevelGrade::Seed;
    return m;
}

std::string Fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string Seconds(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

std::string GradeSummary::ToJson() const {
    nlohmann::ordered_json out;
    out["generatedBy"] = "sidestunt_levelcheck --grade";
    out["method"] = Method();
    out["levels"] = nlohmann::ordered_json::array();
    for (const LevelGrade& l : levels) {
        nlohmann::ordered_json j;
        j["gon"] = l.gon;
        j["index"] = l.index;
        j["code"] = l.code;
        j["name"] = l.name;
        j["fingerprint"] = l.fingerprint;
        j["racing"] = l.racing;
        j["finished"] = l.finished;
        if (!l.failure.empty()) j["failure"] = l.failure;
        j["time"] = Round3(l.time);
        j["runStars"] = l.runStars;
        j["coinsCollected"] = l.coinsCollected;
        j["coinsInLevel"] = l.coinsInLevel;
        j["inputs"] = l.inputs;
        j["windows"] = l.windows;
        j["earlier"] = Round3(l.earlier);
        j["later"] = Round3(l.later);
        j["shakenRuns"] = l.shakenRuns;
        j["shakenFinished"] = l.shakenFinished;
        j["shaken"] = l.shaken;
        j["gasOnlyFinished"] = l.gasOnlyFinished;
        j["gasOnlyTime"] = Round3(l.gasOnlyTime);
        // What follows from the measures, for readers of the file.
        j["tolerance"] = Round3(l.Tolerance());
        j["successShare"] = Round3(l.SuccessShare());
        j["score"] = std::round(l.Score() * 10) / 10;
        j["grade"] = l.Grade();
        j["target"] = l.Target();
        j["stars"] = l.Stars();
        j["gasOnlyStar"] = l.GasOnlyStar();
        j["gamble"] = l.Gamble();
        out["levels"].push_back(j);
    }
    nlohmann::ordered_json totals;
    totals["levels"] = levels.size();
    totals["timeStarLevels"] = TimeStarLevels();
    totals["gasOnlyStars"] = GasOnlyStars();
    totals["gambles"] = Gambles();
    out["totals"] = totals;
    return out.dump(2) + "\n";
}

std::optional<GradeSummary> GradeSummary::FromJson(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "not a grade summary";
        return std::nullopt;
    }
    if (!doc.contains("method") || doc["method"] != nlohmann::json::parse(Method().dump())) {
        error = "measured with other settings than this tool's: " + doc.value("method", nlohmann::json()).dump();
        return std::nullopt;
    }
    GradeSummary summary;
    try {
        for (const auto& j : doc["levels"]) {
            LevelGrade l;
            l.gon = j.at("gon").get<int>();
            l.index = j.at("index").get<int>();
            l.code = j.at("code").get<std::string>();
            l.name = j.at("name").get<std::string>();
            l.fingerprint = j.at("fingerprint").get<std::string>();
            l.racing = j.at("racing").get<bool>();
            l.finished = j.at("finished").get<bool>();
            l.failure = j.value("failure", std::string());
            l.time = j.at("time").get<double>();
            l.runStars = j.at("runStars").get<int>();
            l.coinsCollected = j.at("coinsCollected").get<int>();
            l.coinsInLevel = j.at("coinsInLevel").get<int>();
            l.inputs = j.at("inputs").get<int>();
            l.windows = j.at("windows").get<int>();
            l.earlier = j.at("earlier").get<double>();
            l.later = j.at("later").get<double>();
            l.shakenRuns = j.at("shakenRuns").get<int>();
            l.shakenFinished = j.at("shakenFinished").get<int>();
            l.shaken = j.at("shaken").get<std::string>();
            l.gasOnlyFinished = j.at("gasOnlyFinished").get<bool>();
            l.gasOnlyTime = j.at("gasOnlyTime").get<double>();
            if (l.shakenRuns < 0 || l.shakenFinished < 0 || l.shakenFinished > l.shakenRuns ||
                static_cast<int>(l.shaken.size()) != l.shakenRuns) {
                error = "level " + std::to_string(l.index) + ": its shaken runs do not add up";
                return std::nullopt;
            }
            summary.levels.push_back(std::move(l));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a level of the summary is not whole: ") + e.what();
        return std::nullopt;
    }
    return summary;
}

std::string GradeSummary::ToMarkdown() const {
    std::string md;
    md += "# Level grades\n\n";
    md +=
        "Written by `sidestunt_levelcheck --grade` from runs of each level's script "
        "(resources/levelcheck/scripts.json); do not edit. `tools/levels/make_levels.py` takes each level's "
        "grade and target from summary.json.\n\n";
    char line[512];
    std::snprintf(line, sizeof line,
                  "Inputs: the controls the script holds; windows: the inputs it times. Tolerance: how far every "
                  "timed input can move earlier / later (in steps of %.2f s, up to %.1f s) and the run still "
                  "finishes. Success: the share of %d runs with each timed input moved at random by up to "
                  "%.2f s and the gas let go for %.1f s once at random that finish. Gas alone: the time holding the "
                  "gas and nothing else, and whether that "
                  "earns the time star. Score 0 to 100 from these; the grade is the score's band.\n\n",
                  LevelGrade::ShiftStep, LevelGrade::MaxShift, LevelGrade::ShakenRuns, LevelGrade::JitterSpread,
                  LevelGrade::GasLift);
    md += line;
    md +=
        "| GON | Index | Code | Name | Time s | Target s | Stars | Inputs | Windows | Tolerance s | Success | "
        "Gas alone s | Gas star | Score | Grade |\n";
    md += "|---:|---:|---|---|---:|---:|---:|---:|---:|---|---:|---:|---|---:|---|\n";
    for (const LevelGrade& l : levels) {
        const std::string time = l.finished ? Seconds(l.time) : "not finished: " + l.failure;
        const std::string gas = l.gasOnlyFinished ? Seconds(l.gasOnlyTime) : "not finished";
        const std::string star = l.racing ? "race" : (l.GasOnlyStar() ? "yes" : "no");
        char share[32];
        std::snprintf(share, sizeof share, "%d%%%s", static_cast<int>(std::lround(l.SuccessShare() * 100)),
                      l.Gamble() ? " (gamble)" : "");
        std::snprintf(line, sizeof line,
                      "| %d | %d | %s | %s | %s | %.1f | %d | %d | %d | %.2f / %.2f | %s | %s | %s | "
                      "%.1f | %d %s |\n",
                      l.gon, l.index, l.code.c_str(), l.name.empty() ? "-" : l.name.c_str(), time.c_str(), l.Target(),
                      l.Stars(), l.inputs, l.windows, l.earlier, l.later, share, gas.c_str(), star.c_str(), l.Score(),
                      l.Grade(), kGradeNames[l.Grade()]);
        md += line;
    }
    std::snprintf(line, sizeof line,
                  "\n%zu levels. The gas alone earns the time star on %d of the %d levels that have one "
                  "(races give stars by place). Gambles (fewer than half the shaken runs finish): %d.\n",
                  levels.size(), GasOnlyStars(), TimeStarLevels(), Gambles());
    md += line;
    return md;
}

const LevelGrade* GradeSummary::Find(int levelIndex) const {
    for (const LevelGrade& l : levels)
        if (l.index == levelIndex) return &l;
    return nullptr;
}

int GradeSummary::GasOnlyStars() const {
    int n = 0;
    for (const LevelGrade& l : levels) n += l.GasOnlyStar() ? 1 : 0;
    return n;
}

int GradeSummary::TimeStarLevels() const {
    int n = 0;
    for (const LevelGrade& l : levels) n += l.racing ? 0 : 1;
    return n;
}

int GradeSummary::Gambles() const {
    int n = 0;
    for (const LevelGrade& l : levels) n += l.Gamble() ? 1 : 0;
    return n;
}

std::string GradeSummary::Fingerprint(const std::string& resourceDir, const nlohmann::json& row,
                                      const std::string& script, std::string& error) {
    if (!row.is_object() || !row.contains("Index") || !row["Index"].is_number_integer()) {
        error = "a level row without an index";
        return "";
    }
    const int index = row["Index"].get<int>();
    std::string scene = std::to_string(index);
    if (index >= 10000) {
        const auto remapText = ReadFile(resourceDir + "/Json/changedIndexMap.json", kMaxFileBytes, error);
        if (!remapText) return "";
        const nlohmann::json remap = nlohmann::json::parse(*remapText, nullptr, false);
        const std::string key = std::to_string(index);
        if (remap.is_discarded() || !remap.is_object() || !remap.contains(key) || !remap[key].is_number_integer()) {
            error = "no scene for level " + key + " in changedIndexMap.json";
            return "";
        }
        scene = std::to_string(remap[key].get<int>());
    }
    const auto sceneText = ReadFile(resourceDir + "/scenes/" + scene + ".json", kMaxFileBytes, error);
    if (!sceneText) return "";
    nlohmann::json sceneDoc = nlohmann::json::parse(*sceneText, nullptr, false);
    if (sceneDoc.is_discarded() || !sceneDoc.is_object() || !sceneDoc.contains("objects") ||
        !sceneDoc["objects"].is_array()) {
        error = "scene " + scene + " is not a scene file";
        return "";
    }
    // The grade and the time to beat are what the summary writes back; the
    // run does not read them from the scene.
    for (auto& object : sceneDoc["objects"]) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
        for (auto& component : object["components"]) {
            if (!component.is_object() || component.value("type", "") != "LevelMetaData") continue;
            if (!component.contains("fields") || !component["fields"].is_object()) continue;
            component["fields"].erase("TargetTime");
            component["fields"].erase("Difficulty");
        }
    }
    nlohmann::json kept = row;
    kept.erase("Difficulty");
    kept.erase("TargetTime");
    kept.erase("GlobalOrderNumber");
    return Fnv1a(kept.dump() + "\n" + sceneDoc.dump() + "\n" + script);
}

std::optional<std::string> GradeSummary::ReadFile(const std::string& path, std::size_t maxBytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    return text;
}

bool GradeSummary::WriteFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}
