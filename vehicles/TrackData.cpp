#include "vehicles/TrackData.h"

#include <cmath>
#include <limits>

#include "vehicles/TrackDataCompressed.h"

namespace {

// One channel: the first value, then "_" and each difference, every number
// scaled and rounded by itself, zeros as empty fields. A collapsing channel
// whose differences all round to 0 keeps only its first value.
template <class Get>
std::string Channel(const std::vector<TrackDataPoint>& data, int accuracy, bool collapses, Get get) {
    std::string text = TrackData::Stringify(TrackData::CompressFloat(get(data[0]), accuracy));
    bool allZero = true;
    std::string differences;
    for (std::size_t k = 1; k < data.size(); ++k) {
        const int d = TrackData::CompressFloat(get(data[k]) - get(data[k - 1]), accuracy);
        allZero = allZero && d == 0;
        differences += '_';
        differences += TrackData::Stringify(d);
    }
    if (!(collapses && allZero)) text += differences;
    return text;
}

}  // namespace

int TrackData::CompressFloat(float f, int accuracy) {
    // The default rounding mode sends exact halves to the even neighbour.
    const float scaled = std::nearbyint(f * static_cast<float>(accuracy));
    if (!(scaled > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(scaled < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}

std::string TrackData::Stringify(int i) { return i == 0 ? std::string() : std::to_string(i); }

std::optional<TrackDataCompressed> TrackData::GetCompressed() const {
    if (Data.empty()) return std::nullopt;
    TrackDataCompressed c;
    c.TrackVersion = TrackVersion;
    c.Time = Time;
    c.Car = Car;
    c.CarParts = CarParts;
    c.Name = Name;
    c.Flag = Flag;
    c.Data.Time = Channel(Data, TimeAccuracy, false, [](const TrackDataPoint& p) { return p.Time; });
    c.Data.X = Channel(Data, PositionAccuracy, false, [](const TrackDataPoint& p) { return p.X; });
    c.Data.Y = Channel(Data, PositionAccuracy, false, [](const TrackDataPoint& p) { return p.Y; });
    c.Data.Z = Channel(Data, PositionAccuracy, true, [](const TrackDataPoint& p) { return p.Z; });
    c.Data.AngleX = Channel(Data, AngleAccuracy, false, [](const TrackDataPoint& p) { return p.AngleX; });
    c.Data.AngleY = Channel(Data, AngleAccuracy, true, [](const TrackDataPoint& p) { return p.AngleY; });
    return c;
}
