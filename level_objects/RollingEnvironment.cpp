/*
 * Moves a row of child objects along world x and recycles the ones that fall behind, so that a few
 * pieces pass for endless scenery. Start captures the children, their Randomize components, the
 * spacing and the reference point; Update works from these alone and does nothing unless Start
 * found at least two children. Children added later don't join the row.
 */
#include "level_objects/RollingEnvironment.h"

#include "engine/runtime/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/LevelObjectCars.h"

void RollingEnvironment::Describe(engine::Fields<RollingEnvironment>& f) {
    f("MovingSpeed", &RollingEnvironment::MovingSpeed);
}

void RollingEnvironment::Start() {
    const engine::Transform& t = transform();
    if (t.ChildCount() < 2) {
        LevelObjectCars::Refuse(gameObject(), "RollingEnvironment", "two pieces or more (children)");
        return;
    }
    pieces_.clear();
    pieces_.reserve(static_cast<std::size_t>(t.ChildCount()));
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::Transform* piece = t.GetChild(i);
        Piece p;
        p.transform = piece;
        std::vector<engine::Component*> components;
        piece->gameObject().GetComponents<engine::Component>(components);
        for (engine::Component* c : components) {
            // fromObject is required as well as the method, because Randomize is later called
            // through the pointer it returns.
            const engine::ClassInfo* info = engine::ClassRegistry::Of(*c);
            if (info && info->fromObject && info->FindMethod("Randomize")) p.randomizers.emplace_back(c);
        }
        pieces_.push_back(std::move(p));
    }
    // Only the first two children are measured, so the others must stand at the same interval.
    spacing_ = engine::Vector3::Distance(t.GetChild(0)->Position(), t.GetChild(1)->Position());
    reference_ = t.GetChild(0)->Position();
    valid_ = true;
}

void RollingEnvironment::Update() {
    if (!valid_) return;
    // The minus sign makes a positive MovingSpeed roll the row towards negative x.
    const float step = -MovingSpeed * engine::Time::DeltaTime();
    const float row = spacing_ * static_cast<float>(pieces_.size());
    for (Piece& p : pieces_) {
        engine::Transform* piece = p.transform.Get();
        if (!piece) continue;
        engine::Vector3 at = piece->Position();
        at.x += step;
        // With four pieces 20 apart and the reference at x = 0, a piece reaching -20.5 goes to
        // -20.5 + 80 = 59.5, just 20 beyond the last one at 39.5. Adding the whole row, not
        // setting a fixed place, keeps the overshoot and so the even gaps.
        if (reference_.x > at.x + spacing_) {
            at.x += row;
            piece->SetPosition(at);
            ++wraps_;
            Randomize(p);
            continue;
        }
        piece->SetPosition(at);
    }
}

void RollingEnvironment::Randomize(Piece& piece) {
    for (const auto& ref : piece.randomizers) {
        engine::Component* c = ref.Get();
        if (!c) continue;
        const engine::ClassInfo* info = engine::ClassRegistry::Of(*c);
        const engine::MethodDesc* m = info ? info->FindMethod("Randomize") : nullptr;
        if (m) m->call(info->fromObject(c), engine::CallArgument{});
    }
}
