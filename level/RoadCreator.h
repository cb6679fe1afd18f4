#pragma once

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class Curve;

/// The description of road props laid along a road (data only; the endless
/// road generator keeps lists of such records).
class RoadCreator : public engine::Behaviour {
public:
    /// One kind of prop repeated along the road.
    struct RoadObject {
        static void Describe(engine::Fields<RoadObject>& f) {
            f("Template", &RoadObject::Template);
            f("Offset", &RoadObject::Offset);
            f("LocalOffset", &RoadObject::LocalOffset);
            f("TemplateScalesX", &RoadObject::TemplateScalesX);
            f("TemplateScalesY", &RoadObject::TemplateScalesY);
            f("TemplateScalesZ", &RoadObject::TemplateScalesZ);
            f("DistanceBetweenTemplates", &RoadObject::DistanceBetweenTemplates);
            f("YRotation", &RoadObject::YRotation);
            f("XRotation", &RoadObject::XRotation);
            f("IgnoreSplineRotation", &RoadObject::IgnoreSplineRotation);
            f("IsFallable", &RoadObject::IsFallable);
        }
        engine::AssetRef<engine::Template> Template;
        engine::Vector3 Offset;
        engine::Vector3 LocalOffset;
        float TemplateScalesX = 1;
        float TemplateScalesY = 1;
        float TemplateScalesZ = 1;
        float DistanceBetweenTemplates = 0;
        float YRotation = 0;
        float XRotation = 0;
        bool IgnoreSplineRotation = false;
        bool IsFallable = true;

        /// Records stored before the scales existed read 0 for them: they mean 1.
        void OnAfterRead();
    };

    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"XScale", -1e5, 1e5},
        {"YScale", -1e5, 1e5},
        {"Objects.DistanceBetweenTemplates", 0, 1e4},
    };

    static void Describe(engine::Fields<RoadCreator>& f);

    bool CreateRoad = false;
    std::vector<RoadObject> Objects;
    engine::AnimationCurve Curve;
    float XScale = 100;
    float YScale = 10;
    bool UseRoadCurve = false;
    engine::Ref<::Curve> RoadCurve;
    bool UseLevelPath = false;
    float LevelPathStart01 = 0;
    float LevelPathEnd01 = 1;

    const std::vector<RoadObject>& GetRoadObjects() const { return Objects; }
    /// The size of a box from the object's position, (1, 1, 1) at least, grown
    /// to hold every renderer of the object and its children.
    static engine::Vector3 GetBounds(const engine::GameObject& object);

protected:
    /// The stored records are read by then.
    void Awake() override;
};
