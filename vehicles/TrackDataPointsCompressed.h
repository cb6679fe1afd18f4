#pragma once

#include <string>

/// The samples of a drive as six channel texts: each the scaled first value,
/// then "_" and the scaled difference to the previous sample, zeros empty.
struct TrackDataPointsCompressed {
    std::string Time;
    std::string X;
    std::string Y;
    std::string Z;
    std::string AngleX;
    std::string AngleY;

    bool operator==(const TrackDataPointsCompressed&) const = default;
};
