#pragma once

#include "engine/scene/Behaviour.h"

/// A marker some scenes carry; it does nothing by itself.
class FogEnabler : public engine::Behaviour {};
