/*
 * Shows one template copy at a time and swaps it when a key is released. Start selects the first
 * entry, Step moves the index, and Show brings the index back into range, updates the name and
 * replaces the copy.
 */
#include "level_objects/Particles.h"

#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

void Particles::Describe(engine::Fields<Particles>& f) {
    f("m_TemplateList", &Particles::m_TemplateList)("m_ParticleName", &Particles::m_ParticleName);
}

void Particles::Start() {
    if (m_TemplateList.empty()) return;
    m_CurrentElementIndex = 0;
    m_CurrentParticleIndex = 0;
    Show();
}

void Particles::Update() {
    // Both indices stay at -1 when Start found an empty list, which turns the keys off.
    if (m_CurrentElementIndex == -1 || m_CurrentParticleIndex == -1) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::Z)) {
        Step(-1);
    } else if (engine::Input::GetKeyUp(engine::KeyCode::X)) {
        Step(1);
    }
}

// May leave the index one past either end for a moment; Show corrects it before it is used.
void Particles::Step(int delta) {
    if (m_CurrentParticleIndex == -1) return;
    m_CurrentParticleIndex += delta;
    Show();
}

void Particles::Show() {
    const int count = static_cast<int>(m_TemplateList.size());
    if (count == 0) return;
    // Running over an end continues at the other: with five templates, 4 + 1 becomes 0 and 0 - 1
    // becomes 4.
    if (m_CurrentParticleIndex >= count) m_CurrentParticleIndex = 0;
    if (m_CurrentParticleIndex < 0) m_CurrentParticleIndex = count - 1;
    const engine::Template* chosen = m_TemplateList[static_cast<std::size_t>(m_CurrentParticleIndex)].Get();
    const engine::GameObject* original = chosen ? chosen->Root() : nullptr;
    if (engine::Text* name = m_ParticleName.Get()) name->SetText(original ? original->Name() : "");
    engine::World& world = engine::World::Current();
    // The old copy goes before the check below, so an entry without a template shows nothing and
    // an empty name.
    if (engine::GameObject* old = shown_.Get()) world.Destroy(old);
    shown_ = nullptr;
    if (!original) return;
    shown_ = world.Instantiate(*chosen, original->transform().Position(), original->transform().Rotation());
}
