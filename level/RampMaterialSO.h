#pragma once

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// A ramp surface authored as a settings file ({"material": {...}}), shared by
/// every ramp that names it. Renderers take the material it holds.
class RampMaterialSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<RampMaterialSO>& f) { f("material", &RampMaterialSO::material); }
    void OnLoaded() override { shared_.reset(); }

    /// The one shared copy handed to renderers.
    std::shared_ptr<engine::Material> Get() {
        if (!shared_) {
            shared_ = std::make_shared<engine::Material>(material);
            shared_->SetPath(Path());
        }
        return shared_;
    }

    engine::Material material;

private:
    std::shared_ptr<engine::Material> shared_;
};
