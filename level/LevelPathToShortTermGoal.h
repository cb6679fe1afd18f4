#pragma once

#include "engine/scene/Behaviour.h"

/// Kept so that levels naming it load; it has no behaviour.
class LevelPathToShortTermGoal : public engine::Behaviour {};
