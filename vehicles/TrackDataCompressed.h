#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Car.h"
#include "vehicles/TrackDataPointsCompressed.h"

struct TrackData;

/// A drive in the compact text form of the daily events' ghosts.
struct TrackDataCompressed {
    int TrackVersion = 0;
    float Time = 0;
    TrackDataPointsCompressed Data;
    ::Car Car = ::Car::Camaro;
    std::optional<std::vector<int>> CarParts;
    std::string Name;
    std::string Flag;

    /// The most samples a compact text may carry (over 30 minutes of drive).
    static constexpr std::size_t MaxSamples = 32768;

    /// The drive it encodes, all four commands false; none, with a warning,
    /// when a channel is malformed (a field that is not an optional '-' and
    /// digits within the int range, a channel of neither 1 nor the `Time`
    /// channel's number of fields, or more than MaxSamples samples).
    std::optional<TrackData> GetDecompressed() const;
    /// 0 for an empty text, else the decimal integer in s divided by accuracy
    /// (single precision); none when s is no such integer.
    static std::optional<float> ParseFloat(std::string_view s, int accuracy);

    /// The record as the event texts carry it: {"TrackVersion", "Time", "Data":
    /// {six strings}, "Car", "CarParts", "Name", "Flag"}; none, with a warning,
    /// when a member is missing or of the wrong type.
    static std::optional<TrackDataCompressed> FromJson(std::string_view text);
    std::string ToJson() const;

    bool operator==(const TrackDataCompressed&) const = default;
};
