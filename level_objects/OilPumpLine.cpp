/*
 * Sizes the line renderer once at start, then copies the position of each end into the matching
 * line point every frame.
 */
#include "level_objects/OilPumpLine.h"

#include "engine/graphics/LineRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void OilPumpLine::Describe(engine::Fields<OilPumpLine>& f) { f("pointends", &OilPumpLine::pointends); }

void OilPumpLine::Start() {
    line_ = gameObject().GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = line_.Get(); line && pointends.size() >= 2) {
        line->SetPositionCount(static_cast<int>(pointends.size()));
    }
}

// With fewer than two ends the line is left untouched. An end whose transform is gone is skipped,
// so its point keeps the last position written.
void OilPumpLine::Update() {
    engine::LineRenderer* line = line_.Get();
    if (!line || pointends.size() < 2) return;
    for (std::size_t i = 0; i < pointends.size(); ++i) {
        if (const engine::Transform* t = pointends[i].Get()) line->SetPosition(static_cast<int>(i), t->Position());
    }
}
