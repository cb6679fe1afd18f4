#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "vehicles/TrackDataPoint.h"

struct TrackDataCompressed;

/// One recorded drive of a level: the samples in the order taken and who
/// drove it in which car. Its file forms are TrackDataFile's.
struct TrackData {
    /// Version of the level when it was driven.
    int TrackVersion = 0;
    /// The final race time in seconds.
    float Time = 0;
    std::vector<TrackDataPoint> Data;
    ::Car Car = ::Car::Camaro;
    /// Item ids of the fitted parts; none while test driving.
    std::optional<std::vector<int>> CarParts;
    std::string Name;
    std::string Flag;

    /// Scale of each compact channel: the value times it, rounded, is stored.
    static constexpr int TimeAccuracy = 10000;
    static constexpr int PositionAccuracy = 100;
    static constexpr int AngleAccuracy = 10;

    /// The compact form in which event ghosts are delivered; none without samples.
    std::optional<TrackDataCompressed> GetCompressed() const;
    /// f times accuracy in single precision, rounded to the nearest integer,
    /// exact halves to the even one; clamped to the int range.
    static int CompressFloat(float f, int accuracy);
    /// Decimal text, and the empty text for 0.
    static std::string Stringify(int i);

    bool operator==(const TrackData&) const = default;
};
