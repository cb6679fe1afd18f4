/*
 * Shapes a jump from a random angle. The take-off and landing planks are bent into matching
 * curves, the landing ramp is set where a ballistic flight from the lip would come down, and the
 * flame rings are hung along that flight path. Waking stores the original poses and creates the
 * rings once. Building turns the pieces relative to their present pose, so ResetJump has to run
 * before a jump is built again.
 */
#include "modes/endless/EndlessJump.h"

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/FlameWheel.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void EndlessJump::Describe(engine::Fields<EndlessJump>& f) {
    f("jumpPlanks", &EndlessJump::jumpPlanks);
    f("landingPlanks", &EndlessJump::landingPlanks);
    f("wheelTemplate", &EndlessJump::wheelTemplate);
    f("landingRamp", &EndlessJump::landingRamp);
    f("EndPos", &EndlessJump::EndPos);
    f("deathBoxHeight", &EndlessJump::deathBoxHeight);
    f("boxCol", &EndlessJump::boxCol);
    f("minAngle", &EndlessJump::minAngle);
    f("maxAngle", &EndlessJump::maxAngle);
    f("countSpeed", &EndlessJump::countSpeed);
    f("coinYoffset", &EndlessJump::coinYoffset);
}

void EndlessJump::Awake() {
    if (const engine::Transform* ramp = landingRamp.Get()) {
        // The position is stored in local terms and the rotation in world terms; ResetJump has to
        // write them back the same way.
        landStartPos = ramp->LocalPosition();
        landStartRot = ramp->Rotation();
    }
    if (const engine::Template* ring = wheelTemplate.Get(); ring && ring->Root()) {
        for (int i = 0; i < RingCount; ++i) {
            engine::GameObject* made = engine::World::Current().Instantiate(*ring, &transform());
            if (FlameWheel* wheel = made ? made->GetComponent<FlameWheel>() : nullptr) wheels.emplace_back(wheel);
        }
    }
    // All four lists grow by one entry per jump plank, with a zero or identity filler where a
    // plank is missing, so that index i means the same plank in each.
    for (std::size_t i = 0; i < jumpPlanks.size(); ++i) {
        const engine::Transform* jump = jumpPlanks[i].Get();
        const engine::Transform* land = i < landingPlanks.size() ? landingPlanks[i].Get() : nullptr;
        jumpPlankStartPos.push_back(jump ? jump->LocalPosition() : Vector3::zero());
        jumpPlankStartRot.push_back(jump ? jump->Rotation() : Quaternion::identity());
        landPlankStartPos.push_back(land ? land->LocalPosition() : Vector3::zero());
        landPlankStartRot.push_back(land ? land->Rotation() : Quaternion::identity());
    }
}

void EndlessJump::ResetJump() {
    if (engine::Transform* ramp = landingRamp.Get()) {
        ramp->SetLocalPosition(landStartPos);
        ramp->SetRotation(landStartRot);
    }
    for (std::size_t i = 0; i < jumpPlankStartPos.size(); ++i) {
        if (engine::Transform* jump = jumpPlanks[i].Get()) {
            jump->SetLocalPosition(jumpPlankStartPos[i]);
            jump->SetRotation(jumpPlankStartRot[i]);
        }
        if (engine::Transform* land = i < landingPlanks.size() ? landingPlanks[i].Get() : nullptr) {
            land->SetLocalPosition(landPlankStartPos[i]);
            land->SetRotation(landPlankStartRot[i]);
        }
    }
    for (const auto& ring : wheels)
        if (FlameWheel* wheel = ring.Get()) wheel->LockWheelOnSet();
}

void EndlessJump::CreateJumpAndLanding() {
    engine::Transform* firstJump = jumpPlanks.empty() ? nullptr : jumpPlanks.front().Get();
    engine::Transform* firstLand = landingPlanks.empty() ? nullptr : landingPlanks.front().Get();
    // Both curves start from their first plank, so without either one nothing is moved.
    if (!firstJump || !firstLand) return;
    float boxLength = 0;
    if (const engine::BoxCollider* box = boxCol.Get()) {
        boxLength = box->bounds().size().z;
        // Before the physics has placed the box, its size tells the same.
        if (!(boxLength > 0)) boxLength = box->size.z * box->transform().LossyScale().z;
    }
    // Half a plank's length, since positions are centres: a box 4 long at scale 1 gives 2, and the
    // curve's first joint lies 2 behind the first plank's centre.
    sizeZ = boxLength * firstJump->LocalScale().x * 0.5f;
    startPosJump = firstJump->Position() - Vector3(sizeZ, 0, 0);
    startPosLand = firstLand->Position() - Vector3(sizeZ, 0, 0);
    EndlessRoadCreator* road = EndlessRoadCreator::Instance;
    jumpAngle = road ? road->RoadRandom().Range(minAngle, maxAngle) : minAngle;

    const std::size_t n = jumpPlanks.size();
    Vector3 dir = Vector3::right();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* jump = jumpPlanks[i].Get();
        engine::Transform* land = i < landingPlanks.size() ? landingPlanks[i].Get() : nullptr;
        if (!jump) continue;
        // The tilt grows evenly from zero: four planks and an angle of 40 give 0, 10, 20 and 30
        // degrees, so the last plank stays one step short of the full angle.
        const float b = jumpAngle / static_cast<float>(n) * static_cast<float>(i);
        const float rb = b * Mathf::Deg2Rad;
        jump->Rotate(Vector3(-b, 0, 0), engine::Space::Self);
        // startPosJump is the joint where this plank begins, and its centre lies half a length
        // further along the tilt.
        jump->SetPosition(
            {startPosJump.x + std::cos(rb) * sizeZ, startPosJump.y + std::sin(rb) * sizeZ, startPosJump.z});
        if (land) {
            land->Rotate(Vector3(-b, 0, 0), engine::Space::Self);
            land->SetPosition(
                {startPosLand.x + std::cos(rb) * sizeZ, startPosLand.y + std::sin(rb) * sizeZ, startPosLand.z});
        }
        // The next joint is another half length past the centre, so the planks meet end to end.
        // The landing plank has the same tilt, so it can use the same direction.
        dir = (jump->Position() - startPosJump).Normalized();
        startPosJump = jump->Position() + dir * sizeZ;
        if (land) startPosLand = land->Position() + dir * sizeZ;
    }

    const float g = engine::Physics::Gravity().y;
    const float a = jumpAngle * Mathf::Deg2Rad;
    const float v = countSpeed;
    // Time until the car is back at the height of the lip. With a speed of 20, an angle of 30
    // degrees and gravity of -10 it is 2 seconds, which carries the car about 34.6 units. Gravity
    // that does not point down gives 0 and so no flight distance.
    flightTime = g < 0 ? -2 * v * std::sin(a) / g : 0;
    flightDistance = flightTime * v * std::cos(a);
    if (engine::Transform* ramp = landingRamp.Get()) {
        // The half turn is added to the ramp's present rotation, so a second one without a reset
        // would turn it back again.
        ramp->Rotate(Vector3::up(), 180, engine::Space::Self);
        const engine::Transform* lastJump = jumpPlanks.back().Get();
        const float lastLocalX = lastJump ? lastJump->LocalPosition().x : 0;
        const Vector3 own = transform().Position();
        // By now startPosJump is the far end of the last plank, so the flight is measured from the
        // lip. Height and depth come from the jump object itself, not from the lip.
        ramp->SetPosition({startPosJump.x + lastLocalX + dir.x * sizeZ + flightDistance, own.y, own.z});
        if (engine::Transform* end = EndPos.Get()) {
            // The marker is placed from the end point, so the end has to move first. With the ramp
            // at height 0 the end is at -5 and the marker at -15.
            end->SetPosition(ramp->Position() + Vector3(sizeZ, -5, 0));
            if (engine::Transform* marker = deathBoxHeight.Get())
                marker->SetPosition(end->Position() + Vector3(-5, -10, 0));
        }
    }

    const float y0 = startPosJump.y + coinYoffset;
    const float q = flightTime / 4;
    const float topHeight = g < 0 ? v * v * std::sin(a) * std::sin(a) / (-2 * g) : 0;
    // Height after a quarter of the flight. An upward speed of 10 and gravity of -10 give a
    // quarter of 0.5 seconds and a height of 3.75, against 5 at the top. The arc is symmetric, so
    // the same height serves at three quarters.
    const float quarterHeight = q * v * std::sin(a) + g * q * q / 2;
    // The order is top of the arc, then the way up, then the way down, so a jump with a single
    // ring has it at the highest point.
    const Vector3 places[RingCount] = {
        {startPosJump.x + flightDistance / 2, y0 + topHeight, startPosJump.z},
        {startPosJump.x + q * v * std::cos(a), y0 + quarterHeight, startPosJump.z},
        {startPosJump.x + 3 * q * v * std::cos(a), y0 + quarterHeight, startPosJump.z},
    };
    // There may be fewer wheels than places, because copies without a FlameWheel were never added
    // in Awake.
    for (std::size_t i = 0; i < wheels.size() && i < static_cast<std::size_t>(RingCount); ++i)
        if (FlameWheel* wheel = wheels[i].Get()) wheel->transform().SetPosition(places[i]);
}
