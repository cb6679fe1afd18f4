#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// One bend of a curved level's course. Its control points are its child
/// objects in child order: one child makes a horizontal arc of `CurveRadius`
/// turning by `CurveAngle`, two make a sideways bump between them, three or
/// more a Catmull-Rom spline through them.
class Curve : public engine::Behaviour {
public:
    enum class FunctionType : int {
        Polynomial = 0,  // bump 4t(1-t)
        Sine = 1,        // bump sin(pi t)
    };

    /// Most samples a curve takes; arcs take 0.4 per metre-degree up to this.
    static constexpr int MaxSamples = 2000;

    static void Describe(engine::Fields<Curve>& f);

    float CurveAmplitude = 10;
    FunctionType CurveFunctionType = FunctionType::Polynomial;
    float CurveRadius = 30;
    /// Degrees; a positive angle turns from heading +z toward -x.
    float CurveAngle = 45;
    bool DrawVerticalDebug = true;
    bool IsForcingPosition = true;
    bool ResetPosition = false;

    float Length = 0;
    engine::Vector3 StartPosition = engine::Vector3::zero();
    engine::Vector3 EndPosition = engine::Vector3::zero();
    engine::Vector3 StartDirection = engine::Vector3::zero();
    engine::Vector3 EndDirection = engine::Vector3::zero();
    std::vector<engine::Vector3> PathPoints;
    bool IsCreated = false;

    /// Samples the curve. While the game runs only a forced call does anything.
    void CreatePathPoints(bool forceCreate);

    struct PathPoint {
        engine::Vector3 position;
        engine::Vector3 direction;
    };
    /// Where the curve before this one ends (or the start spot, for the first curve).
    PathPoint GetPreviousPathPoint();
    /// Unit direction at a sample.
    engine::Vector3 GetTangent(int index) const;

    /// The number of samples an arc of this radius and angle takes.
    static int ArcSampleCount(float radius, float angle);
};
