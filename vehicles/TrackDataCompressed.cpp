/*
 * Converts a recorded drive between JSON text, compact channel strings and full samples. FromJson
 * checks the shape of the JSON, and GetDecompressed then splits each channel at its underscores,
 * scales the integers back and sums the differences into samples. Both log a warning and return
 * nothing on bad input, so a caller never gets a half-filled drive. The scales and the collapsing
 * channels must match those of TrackData::GetCompressed, or the values come back wrong.
 */
#include "vehicles/TrackDataCompressed.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/MyLog.h"
#include "vehicles/TrackData.h"

namespace {

// The fields of a channel, split at every "_" with empty fields kept.
// Stops (returning false) once there are more than `limit`.
bool Split(std::string_view text, std::size_t limit, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        // Tested before each push, so exactly `limit` fields still pass. Empty text gives one
        // empty field, and "5__-2" gives "5", "" and "-2".
        if (out.size() >= limit) return false;
        const std::size_t end = text.find('_', start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::optional<float> TrackDataCompressed::ParseFloat(std::string_view s, int accuracy) {
    // TrackData::Stringify writes 0 as empty text, so an empty field is a valid zero.
    if (s.empty()) return 0.0f;
    // An optional minus and decimal digits only: from_chars alone would take no '+' but would
    // take nothing else either, so only the digits need checking.
    const std::size_t digits = s.front() == '-' ? 1 : 0;
    // A minus with no digits after it.
    if (s.size() == digits) return std::nullopt;
    for (std::size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Digits alone can still exceed the int range, which from_chars reports as an error. Otherwise
    // "-125" at accuracy 100 becomes -1.25.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return static_cast<float>(value) / static_cast<float>(accuracy);
}

std::optional<TrackData> TrackDataCompressed::GetDecompressed() const {
    struct ChannelDef {
        const char* name;
        const std::string* text;
        int accuracy;
        float TrackDataPoint::*field;
        bool collapses;
    };
    const ChannelDef channels[] = {
        {"Time", &Data.Time, TrackData::TimeAccuracy, &TrackDataPoint::Time, false},
        {"X", &Data.X, TrackData::PositionAccuracy, &TrackDataPoint::X, false},
        {"Y", &Data.Y, TrackData::PositionAccuracy, &TrackDataPoint::Y, false},
        {"Z", &Data.Z, TrackData::PositionAccuracy, &TrackDataPoint::Z, true},
        {"AngleX", &Data.AngleX, TrackData::AngleAccuracy, &TrackDataPoint::AngleX, false},
        {"AngleY", &Data.AngleY, TrackData::AngleAccuracy, &TrackDataPoint::AngleY, true},
    };
    std::vector<std::string_view> fields;
    // The Time channel sets the sample count for all the others, and the limit bounds the memory a
    // long text can claim.
    if (!Split(Data.Time, MaxSamples, fields)) {
        MyLog::Warn("Ghost text: more than " + std::to_string(MaxSamples) + " samples");
        return std::nullopt;
    }
    const std::size_t n = fields.size();
    TrackData drive;
    drive.TrackVersion = TrackVersion;
    drive.Time = Time;
    drive.Car = Car;
    drive.CarParts = CarParts;
    drive.Name = Name;
    drive.Flag = Flag;
    drive.Data.resize(n);
    for (const ChannelDef& channel : channels) {
        // This reuses `fields`, which is why the count was saved in n first. Passing n as the
        // limit ends the split as soon as a channel has too many fields.
        if (!Split(*channel.text, n, fields) || (fields.size() != 1 && fields.size() != n)) {
            MyLog::Warn(std::string("Ghost text: channel ") + channel.name + " has neither 1 nor " + std::to_string(n) +
                        " fields");
            return std::nullopt;
        }
        const bool single = fields.size() == 1;
        for (std::size_t i = 0; i < n; ++i) {
            // With three samples, an X of "100_5_-3" gives 1, 1.05 and 1.02, while a Z of just
            // "500" gives 5 for each. A single field in a channel that does not collapse is
            // repeated as a difference, so an X of "100" gives 1, 2 and 3.
            const std::optional<float> value = ParseFloat(fields[single ? 0 : i], channel.accuracy);
            if (!value) {
                MyLog::Warn(std::string("Ghost text: channel ") + channel.name + " field " + std::to_string(i) +
                            " is not a number");
                return std::nullopt;
            }
            float v = *value;
            // A collapsed channel is an absolute value for every sample; the others add up.
            if (i > 0 && !(channel.collapses && single)) v += drive.Data[i - 1].*channel.field;
            drive.Data[i].*channel.field = v;
        }
    }
    return drive;
}

std::optional<TrackDataCompressed> TrackDataCompressed::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which then fails the
    // object test below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    try {
        if (!j.is_object()) throw std::runtime_error("not an object");
        TrackDataCompressed c;
        // A missing key or a wrong type throws here and ends in the catch below, as for every key
        // read with at().
        c.TrackVersion = j.at("TrackVersion").get<int>();
        c.Time = j.at("Time").get<float>();
        const nlohmann::json& d = j.at("Data");
        c.Data.Time = d.at("Time").get<std::string>();
        c.Data.X = d.at("X").get<std::string>();
        c.Data.Y = d.at("Y").get<std::string>();
        c.Data.Z = d.at("Z").get<std::string>();
        c.Data.AngleX = d.at("AngleX").get<std::string>();
        c.Data.AngleY = d.at("AngleY").get<std::string>();
        c.Car = static_cast<::Car>(j.at("Car").get<int>());
        // Absent and null both leave the parts unset, which is distinct from an empty list.
        if (const auto it = j.find("CarParts"); it != j.end() && !it->is_null())
            c.CarParts = it->get<std::vector<int>>();
        // The name and flag may be absent and are then empty, but a value that is not a string
        // still throws.
        c.Name = j.value("Name", std::string());
        c.Flag = j.value("Flag", std::string());
        return c;
    } catch (const std::exception& e) {
        MyLog::Warn(std::string("Ghost text: ") + e.what());
        return std::nullopt;
    }
}

std::string TrackDataCompressed::ToJson() const {
    // The ordered type writes the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["TrackVersion"] = TrackVersion;
    j["Time"] = Time;
    j["Data"] = {{"Time", Data.Time}, {"X", Data.X},           {"Y", Data.Y},
                 {"Z", Data.Z},       {"AngleX", Data.AngleX}, {"AngleY", Data.AngleY}};
    j["Car"] = static_cast<int>(Car);
    // Unset parts are written as null, which FromJson reads back as unset.
    j["CarParts"] = CarParts ? nlohmann::ordered_json(*CarParts) : nlohmann::ordered_json(nullptr);
    j["Name"] = Name;
    j["Flag"] = Flag;
    // Compact, on one line. Invalid UTF-8, for example in the name, is replaced instead of making
    // dump throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
