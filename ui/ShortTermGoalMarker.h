#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// Marks a level of the map while that level is not open yet.
class ShortTermGoalMarker : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ShortTermGoalMarker>&) {}

    void SetLevelPosition(int globalOrderNumber);

protected:
    void OnEnable() override;

private:
    int level_ = -1;
};
