#pragma once

struct TrackData;

namespace Demo {

/// The events' development helpers.
class MyEventUtils {
public:
    /// Called with every ghost drive the game saves, so that a development
    /// build could turn it into an event ghost. The game keeps nothing of it.
    static void SaveFakeEventData(const TrackData& data);
};

}  // namespace Demo
