#include "modes/endless/EndlessSupportHandler.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/EndlessSupportPiece.h"

using engine::Vector3;

void EndlessSupportHandler::Describe(engine::Fields<EndlessSupportHandler>& f) {
    f("Supports", &EndlessSupportHandler::Supports);
    f("startingPoolSize", &EndlessSupportHandler::startingPoolSize);
    f("spawnPoint", &EndlessSupportHandler::spawnPoint);
    f("spawnOffset", &EndlessSupportHandler::spawnOffset);
    f("distBetweenSupports", &EndlessSupportHandler::distBetweenSupports);
}

namespace {

// Supports draw from the road's stream: where they stand is part of the road.
EndlessRandom* RoadDraws() {
    return EndlessRoadCreator::Instance ? &EndlessRoadCreator::Instance->RoadRandom() : nullptr;
}

}  // namespace

void EndlessSupportHandler::Awake() { spawnedSupports.Reserve(ReservedSupports); }

void EndlessSupportHandler::Start() {
    if (poolMade_) return;
    poolMade_ = true;
    for (int i = 0; i < startingPoolSize; ++i) {
        if (EndlessSupportPiece* support = CreateSupport(spawnPoint)) {
            support->canBeMoved = true;
            spawnedSupports.PushBack(support);
        }
    }
}

int EndlessSupportHandler::PickTemplate() {
    const int count = static_cast<int>(Supports.size());
    EndlessRandom* draws = RoadDraws();
    return draws && count > 1 ? draws->Range(0, count) : 0;
}

EndlessSupportPiece* EndlessSupportHandler::CreateSupport(const Vector3& at) {
    if (Supports.empty()) return nullptr;
    const engine::Template* chosen = Supports[static_cast<std::size_t>(PickTemplate())].Get();
    if (!chosen || !chosen->Root()) return nullptr;
    engine::GameObject* made =
        engine::World::Current().Instantiate(*chosen, at, engine::Quaternion::identity(), &transform());
    ++created_;
    return made ? made->GetComponent<EndlessSupportPiece>() : nullptr;
}

void EndlessSupportHandler::SpawnSupport(float playerCarX, const engine::Transform& currPlank) {
    // Make the starting pool first when the road lays before this handler has run.
    if (!poolMade_) Start();
    const Vector3 plank = currPlank.Position();
    // The road restarted behind (a biome change): the supports start again with it, and
    // every one placed so far belongs to the road the car is about to leave.
    if (plank.x < prevPlankPos.x) {
        prevSupportPos = {-25, 0, 0};
        oldRoad_ = spawnedSupports.Size();
    }
    if (!(plank.x > prevSupportPos.x + distBetweenSupports)) return;
    EndlessSupportPiece* support = nullptr;
    EndlessSupportPiece* oldest = spawnedSupports.Empty() ? nullptr : spawnedSupports.Front().Get();
    if (playerCarX > 0 && oldest && oldest->canBeMoved) {
        PopOldest();
        support = oldest;
        support->transform().SetPositionAndRotation(plank + spawnOffset, engine::Quaternion::identity());
        support->resetSupportPiece();
    } else {
        if (!spawnedSupports.Empty() && !oldest) PopOldest();  // destroyed behind our back
        support = CreateSupport(plank + spawnOffset);
        if (!support) return;
    }
    if (EndlessRandom* draws = RoadDraws()) support->ChanceOfMoving(*draws);
    spawnedSupports.PushBack(support);
    prevSupportPos = support->transform().Position();
    prevPlankPos = plank;
}

void EndlessSupportHandler::PopOldest() {
    spawnedSupports.PopFront();
    if (oldRoad_ > 0) --oldRoad_;
}

void EndlessSupportHandler::ReleaseOldRoad() {
    for (std::size_t i = 0; i < oldRoad_ && i < spawnedSupports.Size(); ++i)
        if (EndlessSupportPiece* support = spawnedSupports[i].Get()) support->canBeMoved = true;
}

void EndlessSupportHandler::SetNewLifeValues(float start, float end) {
    // The walk is in x order only along the current road: the old road's supports lie elsewhere.
    for (std::size_t i = oldRoad_; i < spawnedSupports.Size(); ++i) {
        EndlessSupportPiece* support = spawnedSupports[i].Get();
        if (!support) continue;
        const float x = support->transform().Position().x;
        if (x <= start) continue;
        if (x > end) break;
        support->canBeMoved = true;
    }
}
