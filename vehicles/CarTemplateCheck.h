#pragma once

#include <string>

namespace engine {
class GameObject;
}

/// Whether a car template can be driven: the car reads four wheel nodes and
/// four wheel models (front at 0 and 1, rear at 2 and 3), a car body and a
/// hinged body of positive mass, positive wheel radii and finite tuning. A
/// template that fails would crash or fly apart in its first physics step.
class CarTemplateCheck {
public:
    /// "" for a good template; otherwise the first bad field and why, e.g.
    /// "CarController.Wheels: 3 wheel nodes, the car reads 4".
    static std::string Check(const engine::GameObject& root);
};
