/*
 * Turns the outcomes of scripted level runs into JSON and readable text, reads the JSON back and
 * compares two reports. ToJson is the hub: Write saves its output, FromJson parses it, and
 * Differences compares two of them, so what is saved or compared is the rounded form. A new field
 * has to go into both ToJson and FromJson to survive a round trip. Totals and verdicts are worked
 * out from the levels each time and are not read back.
 */
#include "tools/levelcheck/LevelCheckReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

int LevelCheckReport::Finished() const {
    int n = 0;
    for (const Level& l : levels) n += l.finished ? 1 : 0;
    return n;
}

int LevelCheckReport::BeatTargets() const {
    int n = 0;
    for (const Level& l : levels) n += l.BeatTarget() ? 1 : 0;
    return n;
}

bool LevelCheckReport::AllPassed() const {
    // Without this an empty report would fall through the loop and pass, although no level was
    // run.
    if (levels.empty()) return false;
    for (const Level& l : levels)
        if (!l.Passed()) return false;
    return true;
}

std::string LevelCheckReport::ToJson() const {
    // The ordered variant keeps keys in the order they are added here, where plain json would sort
    // them by name.
    nlohmann::ordered_json out;
    out["levels"] = nlohmann::ordered_json::array();
    for (const Level& l : levels) {
        nlohmann::ordered_json j;
        j["gon"] = l.gon;
        j["index"] = l.index;
        j["scene"] = l.scene;
        j["code"] = l.code;
        j["script"] = l.script;
        j["finished"] = l.finished;
        j["result"] = l.result;
        // Written only when there is something to say, like allCoins and the race fields below;
        // FromJson supplies the defaults for absent keys.
        if (!l.failure.empty()) j["failure"] = l.failure;
        // Rounds to thousandths: 12.34567 becomes 12346 / 1000 = 12.346.
        j["time"] = std::round(l.time * 1000) / 1000;
        j["target"] = l.target;
        j["beatTarget"] = l.BeatTarget();
        j["stars"] = l.stars;
        j["flips"] = l.flips;
        j["coinsCollected"] = l.coinsCollected;
        j["coinsInLevel"] = l.coinsInLevel;
        if (l.allCoins) j["allCoins"] = true;
        if (l.racing) {
            j["racing"] = true;
            j["place"] = l.place;
            j["standingStill"] = l.standingStill;
        }
        j["endX"] = std::round(l.endX * 100) / 100;
        j["furthestProgress"] = std::round(l.furthestProgress * 1000) / 1000;
        out["levels"].push_back(j);
    }
    out["total"] = levels.size();
    out["finished"] = Finished();
    out["beatTarget"] = BeatTargets();
    out["allPassed"] = AllPassed();
    return out.dump(2) + "\n";
}

std::optional<LevelCheckReport> LevelCheckReport::FromJson(const std::string& text, std::string& error) {
    // The final false turns parse exceptions off, so bad text yields a discarded value, which the
    // next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "not a level check report";
        return std::nullopt;
    }
    LevelCheckReport report;
    try {
        for (const auto& j : doc["levels"]) {
            Level l;
            // at() throws on a missing key and get() on a wrong type; one such level rejects the
            // whole report, so no partial list is returned.
            l.gon = j.at("gon").get<int>();
            l.index = j.at("index").get<int>();
            l.scene = j.at("scene").get<std::string>();
            l.code = j.at("code").get<std::string>();
            l.script = j.at("script").get<std::string>();
            l.finished = j.at("finished").get<bool>();
            l.result = j.at("result").get<std::string>();
            // ToJson leaves this key out for a run without a failure, so absence means an empty
            // string and is no error.
            l.failure = j.value("failure", std::string());
            l.time = j.at("time").get<double>();
            l.target = j.at("target").get<double>();
            l.stars = j.at("stars").get<int>();
            l.flips = j.at("flips").get<int>();
            l.coinsCollected = j.at("coinsCollected").get<int>();
            l.coinsInLevel = j.at("coinsInLevel").get<int>();
            l.endX = j.at("endX").get<double>();
            l.furthestProgress = j.at("furthestProgress").get<double>();
            l.allCoins = j.value("allCoins", false);
            l.racing = j.value("racing", false);
            l.place = j.value("place", 0);
            l.standingStill = j.value("standingStill", std::string());
            report.levels.push_back(std::move(l));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a level of the report is not whole: ") + e.what();
        return std::nullopt;
    }
    return report;
}

std::string LevelCheckReport::ToText() const {
    std::string text;
    char line[256];
    for (const Level& l : levels) {
        // The result is padded to seven characters, the length of "Victory" and "Timeout", to keep
        // the times in a column. snprintf cuts a line that outgrows the buffer.
        std::snprintf(line, sizeof line, "level %2d (scene %s, %s): %-7s %6.2f s of %5.1f, %d star%s, %d flip%s%s%s\n",
                      l.gon, l.scene.c_str(), l.code.c_str(), l.result.c_str(), l.time, l.target, l.stars,
                      l.stars == 1 ? "" : "s", l.flips, l.flips == 1 ? "" : "s", l.failure.empty() ? "" : " - ",
                      l.failure.c_str());
        text += line;
        // A run can win in time and still fail the check on the race rule, so the reason gets its
        // own line.
        if (!l.RaceRuleHeld()) {
            std::snprintf(line, sizeof line, "  level %d is a race: place %d (must be 1), standing still: %s\n", l.gon,
                          l.place, l.standingStill.empty() ? "not tried" : l.standingStill.c_str());
            text += line;
        }
        if (l.allCoins && !l.TookEveryCoin()) {
            std::snprintf(line, sizeof line, "  level %d must take every coin: %d of %d, %d stars\n", l.gon,
                          l.coinsCollected, l.coinsInLevel, l.stars);
            text += line;
        }
    }
    std::snprintf(line, sizeof line, "%d of %zu levels finished, %d beat their target time\n", Finished(),
                  levels.size(), BeatTargets());
    text += line;
    return text;
}

bool LevelCheckReport::Write(const std::string& path, std::string& error) const {
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and a failed write leaves the old report as it was.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        out.flush();
        // A failed open, write or flush all leave the stream in a failed state, so one test after
        // the flush covers them. The stream then closes at the end of the block, before the
        // rename.
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
        // Reusing ec here is fine because the message has already been built from it.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::vector<std::string> LevelCheckReport::Differences(const LevelCheckReport& a, const LevelCheckReport& b) {
    // Comparing the written form hides differences below the rounding: times 12.3456 and 12.3461
    // both become 12.346. Plain json sorts its keys, so differences come out in alphabetical order
    // within a level.
    const nlohmann::json left = nlohmann::json::parse(a.ToJson())["levels"];
    const nlohmann::json right = nlohmann::json::parse(b.ToJson())["levels"];
    std::vector<std::string> out;
    // Levels are paired by position, so with unequal counts the pairs could not be relied on and
    // only the counts are reported.
    if (left.size() != right.size()) {
        out.push_back(std::to_string(left.size()) + " levels against " + std::to_string(right.size()));
        return out;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::string level = "level " + left[i]["gon"].dump() + ": ";
        for (const auto& [key, value] : left[i].items()) {
            // A key the right side lacks compares as null and is printed as "null".
            const nlohmann::json other = right[i].value(key, nlohmann::json());
            if (value != other) out.push_back(level + key + " " + value.dump() + " against " + other.dump());
        }
        // The first pass walks the left keys only; this one adds those found only on the right,
        // such as "allCoins missing against true".
        for (const auto& [key, value] : right[i].items()) {
            if (!left[i].contains(key)) out.push_back(level + key + " missing against " + value.dump());
        }
    }
    return out;
}
