/*
 * Accepts a recorded drive and does nothing with it.
 */
#include "vehicles/MyEventUtils.h"

namespace Demo {

void MyEventUtils::SaveFakeEventData(const TrackData&) {}

}  // namespace Demo
