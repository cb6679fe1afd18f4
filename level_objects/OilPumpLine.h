#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class LineRenderer;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// A line (a pump's rod, a cable) kept through moving points: its line gets one point per end.
class OilPumpLine : public engine::Behaviour {
public:
    static void Describe(engine::Fields<OilPumpLine>& f);

    std::vector<engine::Ref<engine::Transform>> pointends;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::LineRenderer> line_;
};
