#pragma once

#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class GameObject;
class Text;
template <class T>
class Fields;
}  // namespace engine

/// A developer viewer of effect templates: Z and X step back and forth through
/// the list, showing one copy of the template at a time with its name.
class Particles : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Particles>& f);

    std::vector<engine::AssetRef<engine::Template>> m_TemplateList;
    engine::Ref<engine::Text> m_ParticleName;

    int m_CurrentElementIndex = -1;
    int m_CurrentParticleIndex = -1;

    engine::GameObject* Shown() const { return shown_.Get(); }
    void Step(int delta);

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    engine::Ref<engine::GameObject> shown_;
};
