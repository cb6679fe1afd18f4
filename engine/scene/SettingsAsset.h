#pragma once

#include "engine/scene/Asset.h"

namespace engine {

/// Base of the game's settings assets: tuning and content records authored
/// as data files and shared by reference.
class SettingsAsset : public Asset {
public:
    /// Called once its saved fields have been read.
    virtual void OnLoaded() {}
};

}  // namespace engine
