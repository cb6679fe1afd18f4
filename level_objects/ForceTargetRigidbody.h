#pragma once

#include "engine/scene/Behaviour.h"

/// Marks a body that level objects may push; nothing reads it.
class ForceTargetRigidbody : public engine::Behaviour {};
