#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class GameObject;
}

/// Makes a breakable prop anew from its template at every revive, broken or
/// not, so that a prop its clean-up destroyed comes back.
class RestoreBreakable : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RestoreBreakable>& f) {
        f("breakableTemplate", &RestoreBreakable::breakableTemplate)("originalObject",
                                                                     &RestoreBreakable::originalObject);
    }

    engine::AssetRef<engine::Template> breakableTemplate;
    engine::Ref<engine::GameObject> originalObject;

    void OnCheckpoint();

protected:
    void Start() override;

private:
    engine::Vector3 position_;
    engine::Quaternion rotation_;
    engine::Vector3 scale_ = engine::Vector3::one();
};
