/*
 * Chooses the hand-built pieces of the endless road and keeps them in pools for repeated use.
 * Start queues a first cycle, for each biome a few cinematic pieces and then its biome-change
 * piece, and makes spare copies. TimeForCinematic tells whether a cinematic piece is due and
 * SpawnCinematicLevelPart lays the next one from the queue; SpawnSpecialRoadPart draws from the
 * run's special list instead. Both spawn methods return the step from the piece's start to its
 * end. Placing the last biome's change piece makes Update queue another cycle, and the teleport
 * inside a change piece calls ChangeGoalLocation.
 */
#include "modes/endless/SpecialLevelPartsHandler.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessJump.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/SpecialEndlessPart.h"
#include "modes/endless/SpecialLevelCinematic.h"
#include "vehicles/CarController.h"

using engine::Vector3;

SpecialLevelPartsHandler* SpecialLevelPartsHandler::Instance = nullptr;

void SpecialLevelPartsHandler::Describe(engine::Fields<SpecialLevelPartsHandler>& f) {
    f("placeOnRoad", &SpecialLevelPartsHandler::placeOnRoad);
    f("placeCinematics", &SpecialLevelPartsHandler::placeCinematics);
    f("AmountOfBiomes", &SpecialLevelPartsHandler::AmountOfBiomes);
    f("desertCinematics", &SpecialLevelPartsHandler::desertCinematics);
    f("cityCinematics", &SpecialLevelPartsHandler::cityCinematics);
    f("changeCinematics", &SpecialLevelPartsHandler::changeCinematics);
    f("SpecialRoadPartsList1", &SpecialLevelPartsHandler::SpecialRoadPartsList1);
    f("SpecialRoadPartsList2", &SpecialLevelPartsHandler::SpecialRoadPartsList2);
    f("SpecialRoadPartsList3", &SpecialLevelPartsHandler::SpecialRoadPartsList3);
    f("UseTestSpecialList", &SpecialLevelPartsHandler::UseTestSpecialList);
    f("TestSpecialRoadPartsList", &SpecialLevelPartsHandler::TestSpecialRoadPartsList);
    f("spawnPoint", &SpecialLevelPartsHandler::spawnPoint);
    f("DistanceBetweenCinematicParts", &SpecialLevelPartsHandler::DistanceBetweenCinematicParts);
    f("infBackground", &SpecialLevelPartsHandler::infBackground);
    f("cinematicsBeforeBiomeChange", &SpecialLevelPartsHandler::cinematicsBeforeBiomeChange);
    f("Goal", &SpecialLevelPartsHandler::Goal);
}

namespace {
// Drops templates that do not resolve, so list sizes and drawn indices count usable ones only.
std::vector<engine::Template*> Resolve(const SpecialLevelPartsHandler::Templates& list) {
    std::vector<engine::Template*> out;
    for (const auto& t : list)
        if (engine::Template* p = t.Get()) out.push_back(p);
    return out;
}
}  // namespace

SpecialLevelPartsHandler::Templates& SpecialLevelPartsHandler::BiomeTemplates(int biome) {
    return biome == static_cast<int>(EndlessBiome::City) ? cityCinematics : desertCinematics;
}

void SpecialLevelPartsHandler::Awake() {
    Instance = this;
    if (placeOnRoad) IEndlessSpecialParts::Instance = this;
    // Seeded here because Start already draws the first cycle and the special list.
    ownRandom_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Specials));
}

void SpecialLevelPartsHandler::OnDestroy() {
    // Cleared only while it still points here, so a handler that has since taken over stays
    // registered.
    if (Instance == this) Instance = nullptr;
    if (IEndlessSpecialParts::Instance == this) IEndlessSpecialParts::Instance = nullptr;
}

void SpecialLevelPartsHandler::Start() {
    if (built_) return;
    built_ = true;
    // The order matters: the biome number is the index, desert 0 and city 1.
    allCinematics_ = {Resolve(desertCinematics), Resolve(cityCinematics)};
    const InfiniteBackground* background = infBackground.Get();
    currBiomeInt = startBiomeInt = background ? static_cast<int>(background->currentBiome) : 0;
    currBiome = static_cast<EndlessBiome>(currBiomeInt);
    cinematicsPooled_.assign(static_cast<std::size_t>(AmountOfBiomes), {});
    for (std::size_t b = 0; b < cinematicsPooled_.size() && b < allCinematics_.size(); ++b)
        cinematicsPooled_[b].reserve(static_cast<std::size_t>(CopiesMade + 1) * allCinematics_[b].size());
    BuildCycle(false);
    // A second copy of each piece waits parked: the next cycle's pick finds one
    // free while the first may still be on the road, and a run never makes one.
    for (std::size_t b = 0; b < cinematicsPooled_.size() && b < allCinematics_.size(); ++b) {
        for (engine::Template* t : allCinematics_[b]) {
            int copies = 0;
            // Counts what BuildCycle already made of this template and tops it up to CopiesMade: a
            // template drawn once gets one more copy, one not drawn gets two.
            for (const Pooled& p : cinematicsPooled_[b]) copies += p.source == t ? 1 : 0;
            for (; copies < CopiesMade; ++copies) {
                SpecialLevelCinematic* piece = Make(t);
                if (!piece) break;
                piece->inUse = false;
                cinematicsPooled_[b].push_back({t, piece});
            }
        }
    }
    PlaceGoal();

    if (UseTestSpecialList) {
        SpecialListUsed = Resolve(TestSpecialRoadPartsList);
        specialListNumber = 0;
    } else {
        // Range leaves out its upper end, so this draws 1, 2 or 3.
        specialListNumber = random_->Range(1, 4);
        SpecialListUsed = Resolve(specialListNumber == 1   ? SpecialRoadPartsList1
                                  : specialListNumber == 2 ? SpecialRoadPartsList2
                                                           : SpecialRoadPartsList3);
    }
    // As many copies of each part as the road ahead can hold at once: placing
    // one never makes one.
    pooledSpecials_.reserve(static_cast<std::size_t>(SpecialCopiesMade + 1) * SpecialListUsed.size());
    for (int copy = 0; copy < SpecialCopiesMade; ++copy) {
        for (engine::Template* t : SpecialListUsed) {
            engine::GameObject* o = engine::World::Current().Instantiate(*t, &transform());
            piecesMade_ += o ? 1 : 0;
            SpecialEndlessPart* part = o ? o->GetComponentInChildren<SpecialEndlessPart>(true) : nullptr;
            if (!part) continue;
            o->transform().SetPosition(spawnPoint);
            pooledSpecials_.emplace_back(t, part);
        }
    }
}

// Draws among the first firstCount entries and moves the pick to the end. BuildCycle lowers
// firstCount by one per pick, so with five templates the draws cover 5, then 4, then 3 entries and
// the earlier picks lie out of reach. When the picks outnumber the templates, the clamp leaves one
// entry, the one picked longest ago. An empty list gives null.
engine::Template* SpecialLevelPartsHandler::PickWithoutRepeat(std::vector<engine::Template*>& list, int firstCount) {
    if (list.empty()) return nullptr;
    const int m = std::clamp(firstCount, 1, static_cast<int>(list.size()));
    const int i = random_->Range(0, m);
    engine::Template* t = list[static_cast<std::size_t>(i)];
    list.erase(list.begin() + i);
    list.push_back(t);
    return t;
}

SpecialLevelCinematic* SpecialLevelPartsHandler::Make(engine::Template* t) {
    if (!t) return nullptr;
    engine::GameObject* o = engine::World::Current().Instantiate(*t, &transform());
    piecesMade_ += o ? 1 : 0;
    SpecialLevelCinematic* piece = o ? o->GetComponentInChildren<SpecialLevelCinematic>(true) : nullptr;
    // Waits at the parking spot until SpawnCinematicLevelPart lays it on the road.
    if (o) o->transform().SetPosition(spawnPoint);
    return piece;
}

// Queues one round of all biomes, beginning with the start biome. The first build makes a new
// piece for each pick; with reuse set, pooled pieces are looked for first. SpawnCinematicLevelPart
// finds the change piece by counting, so each biome must queue exactly cinematicsBeforeBiomeChange
// pieces ahead of it.
void SpecialLevelPartsHandler::BuildCycle(bool reuse) {
    for (int n = 0; n < AmountOfBiomes; ++n) {
        const int b = (startBiomeInt + n) % AmountOfBiomes;
        // biomeL is the running x within a biome. Three pieces of length 200 at a distance of 1000
        // give 1000 + 3 * 1200 = 4600, and a transition spot at 150 makes the biome 4750 long.
        biomeL = (!reuse && n == 0) ? DistanceBetweenCinematicParts : biomeL + DistanceBetweenCinematicParts;
        std::vector<engine::Template*>& templates = allCinematics_[static_cast<std::size_t>(b)];
        std::vector<Pooled>& pool = cinematicsPooled_[static_cast<std::size_t>(b)];
        for (int k = 0; k < cinematicsBeforeBiomeChange; ++k) {
            engine::Template* t = PickWithoutRepeat(templates, static_cast<int>(templates.size()) - k);
            SpecialLevelCinematic* piece = nullptr;
            if (reuse) {
                for (const Pooled& p : pool) {
                    SpecialLevelCinematic* c = p.piece.Get();
                    if (c && p.source == t && !c->inUse) {
                        piece = c;
                        break;
                    }
                }
            }
            if (!piece && (piece = Make(t))) pool.push_back({t, piece});
            if (!piece) continue;
            // Set when the piece is queued, not when it is placed, so that a later pick cannot
            // take the same copy. CheckAt clears it once the car is 50 past the end.
            piece->inUse = true;
            biomeL += piece->GetLength() + DistanceBetweenCinematicParts;
            CinematicLevelParts.PushBack(piece);
        }
        SpecialLevelCinematic* change = nullptr;
        if (reuse) {
            if (!pooledChanges_.Empty()) {
                // The change pieces go round in a ring: the front one is the longest unused, and
                // it rejoins at the back below.
                change = pooledChanges_.TakeFront().Get();
            }
        } else if (static_cast<std::size_t>(b) < changeCinematics.size()) {
            change = Make(changeCinematics[static_cast<std::size_t>(b)].Get());
        }
        if (!change) continue;
        // Needed before GetTransitionSpot, which would otherwise return 0, and needed on each
        // reuse because CheckAt cleared it at the teleport.
        change->changeBiomeCinematic = true;
        change->inUse = true;
        biomeL += change->GetTransitionSpot();
        CinematicLevelParts.PushBack(change);
        pooledChanges_.PushBack(change);
        // Later cycles add no lengths, so the list does not grow during a run.
        if (!reuse) biomeLengths.push_back(biomeL);
        // After the teleport the change piece starts at x 0, so the next biome's road begins at
        // its length: 400 there gives 1400 as the next running start.
        biomeL = change->GetLength();
    }
}

void SpecialLevelPartsHandler::PlaceGoal() {
    // A biome length of 4750 with three pieces before the change puts the goal at x 5050.
    if (engine::Transform* goal = Goal.Get())
        goal->SetPosition({GetCurrBiomeLength() + static_cast<float>(cinematicsBeforeBiomeChange) * 100, 1000,
                           transform().Position().z - 100});
}

float SpecialLevelPartsHandler::GetCurrBiomeLength() const {
    const auto i = static_cast<std::size_t>(currBiomeInt);
    return i < biomeLengths.size() ? biomeLengths[i] : 0.f;
}

void SpecialLevelPartsHandler::ChangeGoalLocation() {
    PlaceGoal();
    biomeChanges += 1;
    // Raised last, so listeners find the goal moved and the change counted.
    OnBiomeChange();
}

void SpecialLevelPartsHandler::SetPlayerCar(CarController* p) {
    player_ = p;
    playerSet = p != nullptr;
    if (p) PlayerStartX = p->transform().Position().x;
}

// The component may sit below the root of its instance, so this climbs to the handler's direct
// child and moves the whole instance.
void SpecialLevelPartsHandler::Park(engine::Component& piece) {
    engine::Transform* t = &piece.transform();
    while (t->Parent() && t->Parent() != &transform()) t = t->Parent();
    t->SetPosition(spawnPoint);
}

void SpecialLevelPartsHandler::CheckSpecialsToBeRemoved() {
    if (SpecialRoadParts.Empty() || !player_.Get()) return;
    SpecialEndlessPart* oldest = SpecialRoadParts.Front().Get();
    // Parts leave in the order they were placed, at most one per call; a front part still in use
    // holds back those behind it.
    if (oldest && !oldest->canBeRemoved) return;
    // Both queues are popped together, even for a part that no longer exists, or later parts would
    // be pooled under the wrong template.
    engine::Template* source = placedSources_.TakeFront();
    SpecialRoadParts.PopFront();
    if (!oldest) return;
    Park(*oldest);
    pooledSpecials_.emplace_back(source, oldest);
}

// A yes also records the x that SpawnCinematicLevelPart measures from. Accepted at 1010 with a
// piece of length 200, lastCinematicPart becomes 1210 and the next piece waits for an x above
// 2210. An empty queue always says no.
bool SpecialLevelPartsHandler::TimeForCinematic(float spawnedPartX) {
    if (!placeCinematics || CinematicLevelParts.Empty() ||
        spawnedPartX <= lastCinematicPart + DistanceBetweenCinematicParts)
        return false;
    lastAcceptedSpawnedPartX = spawnedPartX;
    spawningCinematic = true;
    return true;
}

Vector3 SpecialLevelPartsHandler::SpawnCinematicLevelPart(const Vector3& location) {
    SpecialLevelCinematic* piece = nullptr;
    // Skips queued pieces that no longer exist; if none is left, the zero vector tells that
    // nothing was placed.
    while (!piece && !CinematicLevelParts.Empty()) {
        piece = CinematicLevelParts.TakeFront().Get();
    }
    spawningCinematic = false;
    if (!piece) return Vector3::zero();
    lastCinematicPart = lastAcceptedSpawnedPartX + piece->GetLength();
    // Comes before the death box, planks and revive point, which all take positions from the piece
    // where it now lies.
    piece->PlaceStartAt(location);
    if (engine::Transform* box = piece->DeathBoxHeight.Get()) {
        if (EndlessDeathBox* deathBox = EndlessDeathBox::Instance)
            deathBox->AddToQueue(box->Position().x, box->Position().y - EndlessDeathBox::CinematicDepth, true);
        if (InfiniteBackground* background = infBackground.Get()) background->AddPlank(box->Position());
    }
    EndlessNewLife::AddManager(piece->newLifeSpawn.Get(), nullptr, piece);
    piece->ResetCinematicPiece();
    // Each placement retires at most one older piece, and only when the car is done with it.
    if (!toBeRemoved_.Empty()) {
        SpecialLevelCinematic* oldest = toBeRemoved_.Front().Get();
        if (!oldest || oldest->canBeRemoved) {
            toBeRemoved_.PopFront();
            if (oldest) Park(*oldest);
        }
    }
    // The count has reached the biome-change piece. The biome advances now, before the car gets to
    // the teleport.
    if (currCinematicIndex == cinematicsBeforeBiomeChange) {
        changingBiome = true;
        currCinematicIndex = 0;
        // Replaces the sum above, as the road restarts with this piece's start at x 0.
        lastCinematicPart = piece->GetLength();
        currBiomeInt = (currBiomeInt + 1) % AmountOfBiomes;
        currBiome = static_cast<EndlessBiome>(currBiomeInt);
        // Back at the start biome the cycle is used up: with two biomes from 0, the numbers go 1,
        // then 0. Update does the refill, outside this call.
        if (currBiomeInt == startBiomeInt) rebuildDue_ = true;
    } else {
        currCinematicIndex += 1;
        if (engine::Transform* box = piece->DeathBoxHeight.Get())
            if (InfiniteBackground* background = infBackground.Get())
                background->AddPlank(box->Position() + Vector3{0, 50, 0});
    }
    toBeRemoved_.PushBack(piece);
    cinematicsPlaced += 1;
    const float dy =
        piece->EndPoint && piece->StartPoint ? piece->EndPoint->Position().y - piece->StartPoint->Position().y : 0.f;
    return {piece->GetLength(), dy, 0};
}

// One change is reported to one caller only; a second call gets false until the next change piece
// is placed.
bool SpecialLevelPartsHandler::GetChangingBiome() const {
    // Reading clears the flag.
    const bool was = changingBiome;
    const_cast<SpecialLevelPartsHandler*>(this)->changingBiome = false;
    return was;
}

void SpecialLevelPartsHandler::Update() {
    if (!rebuildDue_) return;
    rebuildDue_ = false;
    BuildCycle(true);
}

Vector3 SpecialLevelPartsHandler::SpawnSpecialRoadPart(const Vector3& location) {
    const int m = static_cast<int>(SpecialListUsed.size());
    if (m == 0) return Vector3::zero();
    // The part placed last sits at the end of the list and is not drawn again at once.
    const int index = m >= 2 ? random_->Range(0, m - 1) : 0;
    engine::Template* t = SpecialListUsed[static_cast<std::size_t>(index)];
    SpecialEndlessPart* part = nullptr;
    for (auto it = pooledSpecials_.begin(); it != pooledSpecials_.end(); ++it) {
        if (it->first == t && it->second.Get()) {
            part = it->second.Get();
            pooledSpecials_.erase(it);
            break;
        }
    }
    // With all copies of the template in use a further one is made; CheckSpecialsToBeRemoved pools
    // it later like the others.
    if (!part) {
        engine::GameObject* o = engine::World::Current().Instantiate(*t, &transform());
        piecesMade_ += o ? 1 : 0;
        part = o ? o->GetComponentInChildren<SpecialEndlessPart>(true) : nullptr;
    }
    if (!part) return Vector3::zero();
    part->PlaceStartAt(location);
    part->ResetSpecial();
    if (EndlessJump* jump = part->gameObject().GetComponentInChildren<EndlessJump>(true)) {
        jump->ResetJump();
        jump->CreateJumpAndLanding();
    }
    if (engine::Transform* box = part->DeathBoxHeight.Get()) {
        if (EndlessDeathBox* deathBox = EndlessDeathBox::Instance)
            deathBox->AddToQueue(box->Position().x, box->Position().y, false);
        if (InfiniteBackground* background = infBackground.Get())
            background->AddPlank(box->Position() - Vector3{0, 50, 0});
    }
    EndlessNewLife::AddManager(part->newLifeSpawn.Get(), nullptr, nullptr);
    // Pushed as a pair with the template, in the order CheckSpecialsToBeRemoved relies on.
    SpecialRoadParts.PushBack(part);
    placedSources_.PushBack(t);
    if (m > 1) {
        SpecialListUsed.erase(SpecialListUsed.begin() + index);
        SpecialListUsed.push_back(t);
    }
    specialsPlaced += 1;
    const Vector3 start = part->StartPoint ? part->StartPoint->Position() : location;
    const Vector3 end = part->EndPoint ? part->EndPoint->Position() : location;
    return {end.x - start.x, end.y - start.y, 0};
}
